/*
 * Walks the scene loop from the initial scene to the menu, into a match and back, checking after
 * each fade which scenes are loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/shell/BootWorld.h"

namespace {

using Kelvora::ESceneIndex;
using kelvora_test::BootWorld;

TEST(ShellScenes, PlayLeadsToTheGameSceneAndMenuLeadsBack) {
  BootWorld boot;
  boot.LoadInitScene();
  // Stops as soon as the menu is loaded, before the loading screen has gone, so that the next tap
  // falls on a covered button.
  ASSERT_GT(boot.test.StepUntil([&] { return boot.IsLoaded(ESceneIndex::EMainMenu); }, 600), 0);
  // The menu is there, but the loading screen still covers it and takes the finger.
  boot.Tap(ESceneIndex::EMainMenu, "Play Button");
  boot.StepUntilFadedOut();
  boot.test.Step(30);
  // A single fade and a menu still in place show that the covered tap started nothing.
  EXPECT_EQ(boot.events.Count("faded in"), 1);
  EXPECT_NE(boot.Find(ESceneIndex::EMainMenu, Kelvora::kCurrencyBarName), nullptr);

  boot.Tap(ESceneIndex::EMainMenu, "Play Button");
  boot.StepUntilFadedOut();
  EXPECT_TRUE(boot.IsLoaded(ESceneIndex::EGameScene));
  EXPECT_FALSE(boot.IsLoaded(ESceneIndex::EMainMenu));

  // Out of the match through the pause card.
  boot.Tap(ESceneIndex::EGameScene, "Pause Button");
  boot.test.Step(3);
  boot.Tap(ESceneIndex::EGameScene, "Leave Button");
  boot.StepUntilFadedOut();
  EXPECT_TRUE(boot.IsLoaded(ESceneIndex::EMainMenu));
  EXPECT_FALSE(boot.IsLoaded(ESceneIndex::EGameScene));
  // The menu and one other scene remain, so the round trip left no extra scene loaded.
  EXPECT_EQ(boot.scenes().sceneCount(), 2);
}

}  // namespace
