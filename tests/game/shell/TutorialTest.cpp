#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventController.h"
#include "game/core/SharedTypes.h"
#include "game/core/TutorialRequest.h"
#include "game/match/GameplayManager.h"
#include "game/save/BlobJson.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/shell/UIFTUEController.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/Files.h"

namespace {

using Kelvora::ESceneIndex;
using Kelvora::FTUEScreens;
using Kelvora::Shell::UIFTUEController;
using kelvora_test::BootWorld;

std::vector<FTUEScreens> SavedScreens(const BootWorld& boot) {
  return Kelvora::SaveSystem::UserDataFromJson(kelvora_test::ReadBytes(boot.data.path() / "user-data.json"))
      .FTUEScreensShown;
}

UIFTUEController& Tutorial() {
  return *UIFTUEController::Instance();
}

void Request(FTUEScreens screen) {
  Kelvora::RequestTutorialScreen(screen);
}

// The real boot into the menu of a new player.
class TutorialInMenuTest : public ::testing::Test {
 protected:
  TutorialInMenuTest() { boot.Boot(); }

  void TapOverlay(const char* button) {
    boot.Tap(ESceneIndex::EInitScene, button);
    boot.test.Step(10);
  }

  BootWorld boot;
};

// A page's first request opens its screen and saves it as seen at once; the next request opens
// nothing, and the boot step counts in the boot's five.
TEST_F(TutorialInMenuTest, AScreenOpensOnceAndIsSavedTheMomentItShows) {
  EXPECT_FLOAT_EQ(boot.manager().totalProgress(), 5.0f);
  Request(FTUEScreens::TALENT_UPGRADE);
  ASSERT_TRUE(Tutorial().IsShowing());
  EXPECT_FALSE(Tutorial().IsBrowsing());
  EXPECT_EQ(Tutorial().CurrentIndex, 4);
  EXPECT_TRUE(boot.test.world().time().frozen());
  EXPECT_EQ(SavedScreens(boot), std::vector<FTUEScreens>{FTUEScreens::TALENT_UPGRADE});
  TapOverlay(Kelvora::kTutorialCloseButton);
  EXPECT_FALSE(Tutorial().IsShowing());
  EXPECT_FALSE(boot.test.world().time().frozen());
  Request(FTUEScreens::TALENT_UPGRADE);
  EXPECT_FALSE(Tutorial().IsShowing());
}

// Every shipped title and line fits its place on the card, in type that stays readable in a
// 540 x 960 window (half the canvas), and the close button is a thumb's size there.
TEST_F(TutorialInMenuTest, EveryShippedLineFitsTheCardInReadableType) {
  ASSERT_EQ(Tutorial().Screens.size(), 5u);
  for (const engine::Ref<engine::GameObject>& screen : Tutorial().Screens) {
    for (std::size_t i = 0; i < screen->childCount(); ++i) {
      engine::GameObject& row = screen->GetChild(i);
      auto* text = row.GetComponentInChildren<engine::ui::Text>(true);
      ASSERT_NE(text, nullptr);
      SCOPED_TRACE(text->text);
      EXPECT_GE(text->fontSize / 2.0f, 24.0f) << "pixels at 540 x 960";
      EXPECT_LE(text->preferredSize().x, row.GetComponent<engine::ui::RectTransform>()->canvasRect().width);
    }
  }
  const engine::GameObject* close = boot.Find(ESceneIndex::EInitScene, Kelvora::kTutorialCloseButton);
  EXPECT_GE(close->GetComponent<engine::ui::RectTransform>()->canvasRect().height, 150.0f);
}

// A second first-time request while one is up waits for the close rather than being marked seen
// unshown; a value that names no screen is refused with an error; a payload of another type is
// reported in the event's own words.
TEST_F(TutorialInMenuTest, QueuesASecondRequestAndRefusesUnknownOnes) {
  engine::LogCapture log;
  Request(FTUEScreens::MODULE_UPGRADE);
  Request(FTUEScreens::TALENT_UPGRADE);
  EXPECT_EQ(Tutorial().CurrentIndex, 3);
  EXPECT_EQ(SavedScreens(boot), std::vector<FTUEScreens>{FTUEScreens::MODULE_UPGRADE});
  TapOverlay(Kelvora::kTutorialCloseButton);
  ASSERT_TRUE(Tutorial().IsShowing());
  EXPECT_EQ(Tutorial().CurrentIndex, 4);
  EXPECT_EQ(SavedScreens(boot),
            (std::vector<FTUEScreens>{FTUEScreens::MODULE_UPGRADE, FTUEScreens::TALENT_UPGRADE}));
  TapOverlay(Kelvora::kTutorialCloseButton);
  EXPECT_FALSE(Tutorial().IsShowing());

  Request(static_cast<FTUEScreens>(7));
  EXPECT_FALSE(Tutorial().IsShowing());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is no tutorial screen 7; ignoring the request"));
  EventController::TriggerEvent(EventID::EVENT_REQUEST_FTUE_PANEL, std::any(2));
  EXPECT_FALSE(Tutorial().IsShowing());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Type Mismatch in EventID.EVENT_REQUEST_FTUE_PANEL"));
  EXPECT_EQ(SavedScreens(boot).size(), 2u);
}

// Browsing from the help request steps through the seen screens only, round the ends.
TEST_F(TutorialInMenuTest, BrowsingStepsThroughTheSeenScreens) {
  struct Case {
    std::vector<FTUEScreens> seen;
    std::vector<const char*> taps;
    std::vector<int> shown;  // after each tap
  };
  const char* next = Kelvora::kTutorialNextButton;
  const char* previous = Kelvora::kTutorialPreviousButton;
  const std::vector<Case> cases{
      {{FTUEScreens::UNIT_SPAWN}, {next, next}, {2, 2}},
      {{FTUEScreens::MODULE_MERGING, FTUEScreens::MODULE_UPGRADE},
       {next, next, next, previous},
       {1, 3, 1, 3}},
  };
  for (const Case& c : cases) {
    Tutorial().Replay();
    for (const FTUEScreens screen : c.seen) {
      Request(screen);
      TapOverlay(Kelvora::kTutorialCloseButton);
    }
    Request(FTUEScreens::ANY);
    ASSERT_TRUE(Tutorial().IsBrowsing());
    EXPECT_EQ(Tutorial().CurrentIndex, 0) << "the help request opens on the first screen";
    std::vector<int> shown;
    for (const char* tap : c.taps) {
      TapOverlay(tap);
      shown.push_back(Tutorial().CurrentIndex);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(SavedScreens(boot), c.seen) << "browsing marks nothing seen";
    TapOverlay(Kelvora::kTutorialCloseButton);
  }
}

// The help button hides for a player who has seen nothing and shows once a screen is listed; a
// record that lists no real screen (-1, which the save accepts) gives next nowhere to go, and it
// stays put.
TEST(TutorialAcrossBoots, HelpButtonAndARecordWithNoRealScreen) {
  kelvora_test::TempDir data;
  const auto bootOn = [&](BootWorld& boot) {
    boot.env.Set("KELVORA_DATA_DIR", data.path().c_str());
    boot.Boot();
  };
  {
    BootWorld boot;
    bootOn(boot);
    const engine::GameObject* help = boot.Find(ESceneIndex::EMainMenu, Kelvora::kHelpButton);
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->activeSelf());
    Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().FTUEScreensShown = {FTUEScreens::ANY};
    Kelvora::Pelliq::GameDataManager::GetInstance().SaveData();
    boot.test.Step(2);
    EXPECT_TRUE(help->activeSelf()) << "it shows as soon as the record lists a screen";
  }
  BootWorld boot;
  bootOn(boot);
  const engine::GameObject* help = boot.Find(ESceneIndex::EMainMenu, Kelvora::kHelpButton);
  ASSERT_TRUE(help->activeSelf()) << "the record lists a screen";
  boot.Tap(ESceneIndex::EMainMenu, Kelvora::kHelpButton);
  boot.test.Step(10);
  ASSERT_TRUE(Tutorial().IsBrowsing());
  boot.Tap(ESceneIndex::EInitScene, Kelvora::kTutorialNextButton);
  boot.test.Step(10);
  EXPECT_EQ(Tutorial().CurrentIndex, 0);
}

// The first build of a new player: the placement screen freezes the build phase, and the pause
// card and the tutorial hold the clock together in either order.
class TutorialInMatchTest : public ::testing::Test {
 protected:
  TutorialInMatchTest() {
    boot.Boot();
    boot.Tap(ESceneIndex::EMainMenu, "Play Button");
    boot.StepUntilFadedOut();
  }
  engine::Time& Time() { return boot.test.world().time(); }
  // Whether the build countdown moves over a few frames.
  bool Running() {
    const float before = Time().time();
    boot.test.Step(5);
    return Time().time() > before;
  }
  void TapGame(const char* button) {
    boot.Tap(ESceneIndex::EGameScene, button);
    boot.test.Step(10);
  }
  void TapOverlay(const char* button) {
    boot.Tap(ESceneIndex::EInitScene, button);
    boot.test.Step(10);
  }
  BootWorld boot;
};

TEST_F(TutorialInMatchTest, TheFirstBuildIsFrozenUnderThePlacementScreenUntilClosed) {
  ASSERT_GT(boot.test.StepUntil([] { return Tutorial().IsShowing(); }, 600), 0);
  EXPECT_EQ(Tutorial().CurrentIndex, 0);
  EXPECT_EQ(GameplayManager::Instance()->CurrentPhase(), Kelvora::GameplayPhases::Build);
  EXPECT_EQ(SavedScreens(boot), std::vector<FTUEScreens>{FTUEScreens::MODULE_PLACEMENT});
  EXPECT_FALSE(Running());
  // The overlay takes the tap meant for READY under it.
  TapGame("Ready Button");
  EXPECT_FALSE(GameplayManager::Instance()->IsPlayerBattleReady());

  // Paused under the tutorial: closing the tutorial leaves the match paused.
  boot.input.Press(engine::Key::Escape);
  boot.test.Step(3);
  ASSERT_TRUE(GameplayManager::IsGamePaused());
  TapOverlay(Kelvora::kTutorialCloseButton);
  EXPECT_FALSE(Tutorial().IsShowing());
  EXPECT_FALSE(Running());
  TapGame("Resume Button");
  EXPECT_TRUE(Running());

  // A tutorial over the paused match: resuming leaves the tutorial's hold.
  TapGame("Pause Button");
  ASSERT_TRUE(GameplayManager::IsGamePaused());
  Request(FTUEScreens::MODULE_MERGING);
  ASSERT_TRUE(Tutorial().IsShowing());
  boot.input.Press(engine::Key::Escape);
  boot.test.Step(3);
  ASSERT_FALSE(GameplayManager::IsGamePaused());
  EXPECT_FALSE(Running());
  TapOverlay(Kelvora::kTutorialCloseButton);
  EXPECT_TRUE(Running());
}

}  // namespace

namespace {

// The pause card's help button browses the screens seen; closing them leaves the match paused.
TEST_F(TutorialInMatchTest, ThePauseCardsHelpButtonBrowsesAndTheMatchStaysPaused) {
  ASSERT_GT(boot.test.StepUntil([] { return Tutorial().IsShowing(); }, 600), 0);
  TapOverlay(Kelvora::kTutorialCloseButton);
  TapGame("Pause Button");
  ASSERT_TRUE(GameplayManager::IsGamePaused());
  TapGame(Kelvora::kHelpButton);
  ASSERT_TRUE(Tutorial().IsBrowsing());
  EXPECT_EQ(Tutorial().CurrentIndex, 0);
  TapOverlay(Kelvora::kTutorialCloseButton);
  EXPECT_TRUE(GameplayManager::IsGamePaused());
  EXPECT_FALSE(Running());
  TapGame("Resume Button");
  EXPECT_TRUE(Running());
}

}  // namespace
