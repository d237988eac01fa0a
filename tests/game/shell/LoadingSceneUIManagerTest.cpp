/*
 * Drives the loading screen through its closing and opening fades a frame at a time, with no other
 * part of the shell running. PlayClosing brings the cover in and PlayOpening takes it out. Each
 * finished fade adds an entry to the event log, which the tests both wait on and compare as a
 * whole, so a missing, repeated or misplaced report fails. Cover alpha and active flags are read
 * between steps to tell a fade under way from a finished one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/scenes/LoadingScreen.h"
#include "game/shell/LoadingSceneUIManager.h"
#include "tests/game/shell/BootWorld.h"

namespace {

using Kelvora::Pelliq::LoadingSceneUIManager;

// The authored loading screen on its own, in a harness scene.
struct LoadingScreenTest : ::testing::Test {
  kelvora_test::TestWorld test;
  kelvora_test::ShellEventLog events;
  // Members initialise in declaration order: the world must exist before the screen is built in
  // its scene, and the references below point into what was built.
  Kelvora::Shell::LoadingScreen built = Kelvora::Shell::BuildLoadingScreen(test.scene());
  LoadingSceneUIManager& screen = *built.manager;
  engine::GameObject& bar = screen.progressSlider->gameObject();
  engine::GameObject& title = screen.titleImage->gameObject();

  // The space colour behind the art: its alpha is the cover's.
  float coverAlpha() const {
    return screen.gameObject().GetComponentInChildren<engine::ui::Image>(true)->color().a;
  }
  // Counts since the test began, so this waits only for the first such event. A failed assertion
  // leaves this helper, not the calling test.
  void StepUntil(const std::string& event) {
    ASSERT_GT(test.StepUntil([&] { return events.Count(event) > 0; }, 300), 0) << "no " << event;
  }
};

TEST_F(LoadingScreenTest, ClosingFadesTheCoverInThenReportsAndCallsBack) {
  // A full bar and a hidden screen make the later checks prove that closing empties the one and
  // shows the other.
  screen.UpdateProgress(1.0f);
  screen.gameObject().SetActive(false);
  // The callback writes into the event log itself, so one list shows which came first.
  std::vector<std::string>& journal = events.entries;
  screen.PlayClosing([&] { journal.push_back("callback"); });
  test.Step();
  EXPECT_TRUE(screen.gameObject().activeInHierarchy());
  EXPECT_LT(coverAlpha(), 1.0f) << "fading in";
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_FLOAT_EQ(screen.progressSlider->value(), 0.0f) << "the bar starts empty";
  EXPECT_TRUE(journal.empty());

  StepUntil("faded in");
  EXPECT_EQ(journal, (std::vector<std::string>{"faded in", "callback"}));
  EXPECT_FLOAT_EQ(coverAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(title.transform().localScale().x, 1.0f);

  test.Step(60);
  EXPECT_EQ(journal.size(), 2u) << "each runs once";
}

TEST_F(LoadingScreenTest, OpeningFadesTheCoverOutThenHidesIt) {
  screen.UpdateProgress(0.4f);
  EXPECT_FLOAT_EQ(screen.progressSlider->value(), 0.4f);
  screen.PlayOpening();
  test.Step(2);
  EXPECT_TRUE(screen.gameObject().activeInHierarchy());
  EXPECT_LT(coverAlpha(), 1.0f) << "fading out";
  StepUntil("faded out");
  EXPECT_FALSE(screen.gameObject().activeInHierarchy());
  EXPECT_EQ(events.entries, (std::vector<std::string>{"faded out"}));
}

TEST_F(LoadingScreenTest, ClosingCutsAnOpeningShortSoTheCoverStays) {
  screen.PlayClosing(nullptr);
  StepUntil("faded in");
  screen.PlayOpening();
  test.Step(3);
  // Proves the opening was really under way, so there is something to cut short.
  ASSERT_LT(coverAlpha(), 1.0f);
  screen.PlayClosing(nullptr);
  // One "faded in" is already logged, so the wait is for the second.
  ASSERT_GT(test.StepUntil([&] { return events.Count("faded in") == 2; }, 300), 0);
  test.Step(60);
  EXPECT_TRUE(screen.gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(coverAlpha(), 1.0f);
  // No "faded out" means the interrupted opening never finished, even 60 frames later.
  EXPECT_EQ(events.entries, (std::vector<std::string>{"faded in", "faded in"}));
}

TEST_F(LoadingScreenTest, AuthoredHooks) {
  // Closing without a callback raises nothing.
  screen.gameObject().SetActive(false);
  screen.RunCloseUIFlow();
  test.Step(60);
  EXPECT_TRUE(screen.gameObject().activeInHierarchy());
  EXPECT_TRUE(events.entries.empty());

  screen.OnFeedbackComplete();
  EXPECT_FALSE(screen.gameObject().activeSelf());

  // Each value is set opposite to what ReEnableUI should leave: scale 2 returns to 1, the title
  // comes back and the bar goes.
  title.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  title.SetActive(false);
  bar.SetActive(true);
  screen.ReEnableUI();
  EXPECT_TRUE(screen.gameObject().activeSelf());
  EXPECT_TRUE(title.activeSelf());
  EXPECT_FLOAT_EQ(title.transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(title.transform().localScale().y, 1.0f);
  EXPECT_FALSE(bar.activeSelf());
}

}  // namespace
