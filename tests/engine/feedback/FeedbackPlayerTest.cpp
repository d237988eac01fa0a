/*
 * Tests how a feedback player runs its list of steps: when it completes, which clock it follows,
 * and what stopping or replaying does. Frames last 0.1 seconds, so the waits translate into a
 * known number of updates. The fixture counts completions through a persistent listener.
 */
#include <gtest/gtest.h>

#include "engine/feedback/FeedbackPlayer.h"
#include "tests/support/TestWorld.h"

namespace {

struct FeedbackPlayerTest : ::testing::Test {
  kelvora_test::TestWorld test{0.1f};
  engine::FeedbackPlayer& player = test.CreateObject("fx").AddComponent<engine::FeedbackPlayer>();
  int completions = 0;
  void SetUp() override {
    player.onComplete().AddPersistentListener([this] { ++completions; });
  }
};

// Completion comes from the update, not from inside Play, so a caller can still add listeners
// after calling Play.
TEST_F(FeedbackPlayerTest, EmptySequenceCompletesOnItsNextUpdate) {
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(completions, 0);
  test.Step();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(FeedbackPlayerTest, StepsRunInOrderOnScaledTime) {
  std::vector<int> order;
  player.AddStep<engine::ActionStep>([&] { order.push_back(1); });
  player.AddStep<engine::WaitStep>(0.25f);
  player.AddStep<engine::ActionStep>([&] { order.push_back(2); });
  player.Play();
  test.Step();
  EXPECT_EQ(order, (std::vector<int>{1}));
  test.time().SetTimeScale(0.0f);
  test.Step(5);
  EXPECT_EQ(completions, 0) << "a frozen clock holds the wait";
  test.time().SetTimeScale(1.0f);
  // The first update went to the action, so the wait has counted nothing yet. These two bring it
  // to 0.2 of 0.25 seconds; the next reaches 0.3, and the second action and the completion follow
  // in that same update.
  test.Step(2);
  EXPECT_EQ(order, (std::vector<int>{1}));
  test.Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(completions, 1);
}

TEST_F(FeedbackPlayerTest, StopEndsWithoutCompletionAndUnscaledPlaysWhilePaused) {
  player.AddStep<engine::WaitStep>(0.2f);
  player.Play();
  test.Step();
  player.Stop();
  test.Step(5);
  EXPECT_EQ(completions, 0);

  // The stopped run had used 0.1 of its 0.2 seconds. Two updates on the unscaled clock finish a
  // fresh run even though scaled time stands still.
  player.useUnscaledTime = true;
  test.time().SetTimeScale(0.0f);
  player.Play();
  test.Step(2);
  EXPECT_EQ(completions, 1);
}

TEST_F(FeedbackPlayerTest, RemoveAllListenersKeepsPersistentOnes) {
  // Only the listener added at run time is removed; the fixture's persistent one still counts the
  // completion.
  int runtime = 0;
  player.onComplete().AddListener([&] { ++runtime; });
  player.onComplete().RemoveAllListeners();
  player.Play();
  test.Step();
  EXPECT_EQ(runtime, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(player.onComplete().PersistentListenerCount(), 1u);
}

}  // namespace

namespace {

TEST_F(FeedbackPlayerTest, PlayingAgainMidwayRestartsAndCompletesOnce) {
  int begun = 0;
  player.AddStep<engine::ActionStep>([&] { ++begun; });
  player.AddStep<engine::WaitStep>(0.3f);
  player.Play();
  // One update for the action and one for the wait, so 0.1 of the 0.3 seconds has passed when Play
  // is called again. Had that been kept, three updates would do instead of four.
  test.Step(2);
  player.Play();
  // The first update's time goes to the action; the wait then needs three more.
  EXPECT_EQ(test.StepUntil([&] { return completions > 0; }), 4) << "the wait counts again from the restart";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(begun, 2);
}

TEST_F(FeedbackPlayerTest, ACompletionListenerMayPlayTheSequenceAgain) {
  player.AddStep<engine::WaitStep>(0.1f);
  int runtime = 0;
  player.onComplete().AddListener([&] {
    // Play is called while the completion is still being reported. The first two reports start
    // another run and the third does not, so the two spare updates below must add nothing.
    if (++runtime < 3) player.Play();
  });
  player.Play();
  test.Step(5);
  EXPECT_EQ(runtime, 3);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
