#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Keyboard.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/match/GameplayManager.h"
#include "game/shell/BattleSpeedControl.h"
#include "tests/game/shell/BootWorld.h"

namespace {

using Kelvora::ESceneIndex;
using Kelvora::Shell::BattleSpeedControl;
using kelvora_test::BootWorld;

// The real boot, PLAY, and READY with an empty ship, up to the first battle.
struct IntoTheMatch {
  explicit IntoTheMatch(const std::filesystem::path* settingsFrom = nullptr) {
    if (settingsFrom != nullptr)
      std::filesystem::copy_file(*settingsFrom, boot.data.path() / engine::SettingsStore::kFileName);
    engine::Random::Seed(11);
    boot.Boot();
    boot.Tap(ESceneIndex::EMainMenu, "Play Button");
    boot.StepUntilFadedOut();
    match = GameplayManager::Instance();
  }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = boot.Find(ESceneIndex::EGameScene, name);
    return object != nullptr && object->activeInHierarchy();
  }
  // Both close the tutorial screens the phases bring up, as a player who reads them would.
  void StepIntoBuild() {
    ASSERT_GT(boot.StepUntilReading([&] { return Shown("Build Controls"); }, 4000), 0);
    boot.test.Step(2);
    boot.CloseTutorial();
  }
  void StepIntoBattle() {
    boot.Tap(ESceneIndex::EGameScene, "Ready Button");
    ASSERT_GT(boot.StepUntilReading([&] { return match != nullptr && match->IsBattleRunning(); }, 4000), 0);
    boot.test.Step(2);
    boot.CloseTutorial();
  }
  std::string Label() {
    return boot.Find(ESceneIndex::EGameScene, "Speed Button")
        ->GetComponentInChildren<engine::ui::Text>(true)
        ->text;
  }
  int Steps() { return boot.test.world().stepsPerFrame(); }

  BootWorld boot;
  GameplayManager* match = nullptr;
};

TEST(BattleSpeed, TheSwitchActsInBattlesOnlyAndTheChoiceOutlivesTheGame) {
  std::filesystem::path kept;
  kelvora_test::TempDir keep;
  {
    IntoTheMatch game;
    game.StepIntoBuild();
    EXPECT_FALSE(game.Shown("Speed Button")) << "the build countdown has no speed";
    EXPECT_EQ(game.Steps(), 1);
    game.StepIntoBattle();
    ASSERT_TRUE(game.Shown("Speed Button"));
    EXPECT_EQ(game.Label(), "1x");
    EXPECT_EQ(game.Steps(), 1);

    game.boot.Tap(ESceneIndex::EGameScene, "Speed Button");
    game.boot.test.Step(3);
    EXPECT_EQ(game.Label(), "2x");
    EXPECT_EQ(game.Steps(), BattleSpeedControl::kFastSpeed);
    EXPECT_EQ(engine::SettingsStore(game.boot.data.path()).GetInt(BattleSpeedControl::kSettingKey), 2);

    // The battle ends by the developer key: the next build phase runs one step a frame again.
    for (int press = 0; press < 3 && game.match->IsBattleRunning(); ++press) {
      game.boot.input.Press(engine::Key::KeypadPlus);
      game.boot.test.StepUntil([&] { return !game.match->IsBattleRunning(); }, 10);
    }
    EXPECT_EQ(game.Steps(), 1);
    game.StepIntoBuild();
    EXPECT_EQ(game.Steps(), 1);
    EXPECT_FALSE(game.Shown("Speed Button"));
    kept = keep.path() / engine::SettingsStore::kFileName;
    std::filesystem::copy_file(game.boot.data.path() / engine::SettingsStore::kFileName, kept);
  }

  // A new start on the same settings: the first battle is at 2x without a tap.
  IntoTheMatch again(&kept);
  again.StepIntoBuild();
  EXPECT_EQ(again.Steps(), 1);
  again.StepIntoBattle();
  EXPECT_EQ(again.Label(), "2x");
  EXPECT_EQ(again.Steps(), BattleSpeedControl::kFastSpeed);
}

}  // namespace
