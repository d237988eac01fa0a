/*
 * Checks a helper that plays a feedback sequence and runs a callback at its next completion only.
 * The fixture builds a sequence that waits 0.15 s in a world that steps by 0.1 s, so it completes
 * in the second step: 0.1 is too short, 0.2 is enough. Listeners added in code are cleared at that
 * completion, while the persistent one stays.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/FeedbackHelper.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Helper::FeedbackHelper;

struct FeedbackHelperTest : ::testing::Test {
  kelvora_test::TestWorld test{0.1f};
  // Uses test, so it must be declared after it: members are initialized in order of declaration.
  engine::FeedbackPlayer& feedback = test.CreateObject("fx").AddComponent<engine::FeedbackPlayer>();
  int authored = 0;
  void SetUp() override {
    feedback.AddStep<engine::WaitStep>(0.15f);
    feedback.onComplete().AddPersistentListener([this] { ++authored; });
  }
};

TEST_F(FeedbackHelperTest, CallbackRunsOnceAtTheEndOfTheSequence) {
  int calls = 0;
  FeedbackHelper::PlayFeedbackWithCallbackOnce(&feedback, [&] { ++calls; });
  test.Step();
  EXPECT_EQ(calls, 0);
  test.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(feedback.onComplete().ListenerCount(), 0u);

  feedback.Play();
  test.Step(3);
  EXPECT_EQ(calls, 1) << "a later completion does not call it again";
  EXPECT_EQ(authored, 2) << "authored listeners stay";
}

TEST_F(FeedbackHelperTest, TwoCallsBeforeCompletionBothRunAtTheFirstCompletion) {
  int first = 0;
  int second = 0;
  int other = 0;
  feedback.onComplete().AddListener([&] { ++other; });
  FeedbackHelper::PlayFeedbackWithCallbackOnce(&feedback, [&] { ++first; });
  FeedbackHelper::PlayFeedbackWithCallbackOnce(&feedback, [&] { ++second; });
  test.Step(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(feedback.onComplete().ListenerCount(), 0u) << "every code-added listener is cleared";
  feedback.Play();
  test.Step(2);
  // The first completion cleared this listener too, so the second play does not raise the count to
  // 2.
  EXPECT_EQ(other, 1);
}

TEST_F(FeedbackHelperTest, MissingSequenceRunsTheCallbackAtOnce) {
  engine::LogCapture log;
  int calls = 0;
  FeedbackHelper::PlayFeedbackWithCallbackOnce(nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

}  // namespace
