#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/save/UserDataManager.h"
#include "game/shell/SaveFailureNotice.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/Files.h"

namespace {

using Kelvora::ESceneIndex;
using Kelvora::SaveSystem::UserDataManager;

// A save that fails during a run shows the notice over whatever is on screen until it times out,
// and the run remembers that its last save failed until a later one succeeds.
TEST(SaveFailureNotice, ShowsWhileTheLastSaveFailedAndTheRunRemembersIt) {
  kelvora_test::BootWorld boot;
  boot.Boot();
  engine::GameObject* banner = boot.Find(ESceneIndex::EInitScene, "Announcement");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->activeInHierarchy());
  EXPECT_FALSE(UserDataManager::GetInstance().LastSaveFailed());

  // The data folder is replaced by a file: the save that comes with a scene change fails.
  const std::filesystem::path folder = boot.data.path();
  std::filesystem::remove_all(folder);
  kelvora_test::WriteBytes(folder, "in the way");
  boot.Request(ESceneIndex::EGameScene);
  EXPECT_TRUE(UserDataManager::GetInstance().LastSaveFailed());
  boot.test.Step();
  EXPECT_TRUE(banner->activeInHierarchy());
  const auto* message = banner->GetComponentInChildren<engine::ui::Text>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, Kelvora::Shell::SaveFailureNotice::kMessage);

  boot.StepUntilFadedOut();
  // The first build's tutorial screen (whose own save fails too) is read and closed.
  ASSERT_GT(
      boot.test.StepUntil([] { return Kelvora::Shell::UIFTUEController::Instance()->IsShowing(); }, 600), 0);
  boot.CloseTutorial();
  boot.test.StepSeconds(5.0f);
  EXPECT_FALSE(banner->activeInHierarchy());

  // With the folder back, the next save succeeds and nothing is lost any more.
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  boot.Request(ESceneIndex::EMainMenu);
  EXPECT_FALSE(UserDataManager::GetInstance().LastSaveFailed());
  boot.StepUntilFadedOut();
  EXPECT_FALSE(banner->activeInHierarchy());
}

}  // namespace
