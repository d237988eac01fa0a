/*
 * Runs the game twice on one data folder: the first run changes settings through the menu and the
 * second only reads them back. Labels, audio volumes and the record mode are checked in both runs,
 * so a setting has to be stored, shown and applied.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/core/TutorialRequest.h"
#include "game/save/GameDataManager.h"
#include "game/shell/UIFTUEController.h"
#include "tests/game/shell/BootWorld.h"

namespace {

using Kelvora::ESceneIndex;
using kelvora_test::BootWorld;

// Used before the settings card is opened too, so it must find the text of a button that is still
// hidden.
std::string LabelOf(BootWorld& boot, const std::string& button) {
  const engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, button);
  return object->GetComponentInChildren<engine::ui::Text>(true)->text;
}

// The settings chosen in the menu are stored and come back, applied, in the next run on the same
// data folder; replaying the tutorial forgets the screens seen.
TEST(SettingsPage, SettingsSurviveARestartAndTheTutorialCanBeReplayed) {
  // Declared outside both worlds so that the folder outlives the first run.
  kelvora_test::TempDir data;
  const auto bootOn = [&](BootWorld& boot) {
    // The folder has to be set before the boot, which loads from it.
    boot.env.Set("KELVORA_DATA_DIR", data.path().c_str());
    boot.Boot();
  };
  const auto tap = [](BootWorld& boot, const char* button) {
    boot.Tap(ESceneIndex::EMainMenu, button);
    boot.test.Step(10);
  };
  {
    // The scope ends the first run completely before the second starts on its files.
    BootWorld boot;
    bootOn(boot);
    EXPECT_EQ(LabelOf(boot, "Music Button"), "MUSIC: ON");
    tap(boot, "Settings Button");
    ASSERT_TRUE(boot.Find(ESceneIndex::EMainMenu, "Settings Card")->activeInHierarchy());
    tap(boot, "Music Button");
    tap(boot, "Vibration Button");
    // A normal boot never records; the switch turns record mode on at once.
    EXPECT_FALSE(Kelvora::Helper::SOReferenceProvider::Instance()->RecordPlayer());
    EXPECT_EQ(LabelOf(boot, "Record Matches Button"), "RECORD MY MATCHES: OFF");
    tap(boot, "Record Matches Button");
    EXPECT_TRUE(Kelvora::Helper::SOReferenceProvider::Instance()->RecordPlayer());
    EXPECT_EQ(LabelOf(boot, "Music Button"), "MUSIC: OFF");
    const auto* audio = boot.test.world().GetSubsystem<engine::AudioSystem>();
    EXPECT_FLOAT_EQ(audio->groupVolume(engine::AudioGroup::Music), 0.0f);
    // Effects stay at full volume, which shows that the music switch acts on its own group only.
    EXPECT_FLOAT_EQ(audio->groupVolume(engine::AudioGroup::Effects), 1.0f);

    // Showing and closing a screen first gives the replay something to forget; otherwise the empty
    // list below could pass without any reset.
    Kelvora::RequestTutorialScreen(Kelvora::FTUEScreens::TALENT_UPGRADE);
    boot.CloseTutorial();
    tap(boot, "Replay Tutorial Button");
    EXPECT_TRUE(Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().FTUEScreensShown.empty());
    EXPECT_FALSE(boot.Find(ESceneIndex::EMainMenu, "Settings Card")->activeInHierarchy());
  }
  BootWorld boot;
  bootOn(boot);
  const auto* audio = boot.test.world().GetSubsystem<engine::AudioSystem>();
  EXPECT_FLOAT_EQ(audio->groupVolume(engine::AudioGroup::Music), 0.0f);
  EXPECT_FLOAT_EQ(audio->groupVolume(engine::AudioGroup::Effects), 1.0f);
  EXPECT_EQ(LabelOf(boot, "Music Button"), "MUSIC: OFF");
  EXPECT_EQ(LabelOf(boot, "Effects Button"), "EFFECTS: ON");
  EXPECT_EQ(LabelOf(boot, "Vibration Button"), "VIBRATION: OFF");
  EXPECT_EQ(LabelOf(boot, "Record Matches Button"), "RECORD MY MATCHES: ON");
  EXPECT_TRUE(Kelvora::Helper::SOReferenceProvider::Instance()->RecordPlayer()) << "kept for the next run";
  // The same screen was already closed in the first run, so it opens here only if the forgetting
  // was stored as well.
  Kelvora::RequestTutorialScreen(Kelvora::FTUEScreens::TALENT_UPGRADE);
  EXPECT_TRUE(Kelvora::Shell::UIFTUEController::Instance()->IsShowing()) << "replayed";
}

}  // namespace
