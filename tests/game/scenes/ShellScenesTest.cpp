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

engine::GameObject* FindInScene(const engine::Scene& scene, const std::string& name) {
  struct Search {
    static engine::GameObject* In(engine::GameObject& object, const std::string& name) {
      if (object.name() == name) return &object;
      for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (engine::GameObject* found = In(object.GetChild(i), name)) return found;
      }
      return nullptr;
    }
  };
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (engine::GameObject* found = Search::In(scene.GetRoot(i), name)) return found;
  }
  return nullptr;
}

engine::Scene& Loaded(BootWorld& boot, ESceneIndex index) {
  engine::Scene* scene = boot.scenes().FindByBuildIndex(static_cast<int>(index));
  if (scene == nullptr) throw std::logic_error("scene not loaded");
  return *scene;
}

// Taps the middle of a button of a loaded scene through the touch input.
void Tap(BootWorld& boot, ESceneIndex index, const std::string& button) {
  engine::GameObject* object = FindInScene(Loaded(boot, index), button);
  ASSERT_NE(object, nullptr) << button;
  ASSERT_NE(object->GetComponent<engine::ui::Button>(), nullptr) << button;
  const engine::CanvasRect rect = object->GetComponent<engine::ui::RectTransform>()->canvasRect();
  boot.input.Tap(0, {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f}, engine::TouchSpace::Canvas);
}

TEST(ShellScenes, PlayLeadsToTheGameSceneAndMenuLeadsBack) {
  BootWorld boot;
  boot.LoadInitScene();
  ASSERT_GT(boot.test.StepUntil([&] { return boot.IsLoaded(ESceneIndex::EMainMenu); }, 600), 0);
  // The menu is there, but the loading screen still covers it and takes the finger.
  Tap(boot, ESceneIndex::EMainMenu, "Play Button");
  boot.StepUntilFadedOut();
  boot.test.Step(30);
  EXPECT_EQ(boot.events.Count("faded in"), 1);
  EXPECT_NE(FindInScene(Loaded(boot, ESceneIndex::EMainMenu), Kelvora::kCurrencyBarName), nullptr);

  Tap(boot, ESceneIndex::EMainMenu, "Play Button");
  boot.StepUntilFadedOut();
  EXPECT_TRUE(boot.IsLoaded(ESceneIndex::EGameScene));
  EXPECT_FALSE(boot.IsLoaded(ESceneIndex::EMainMenu));

  Tap(boot, ESceneIndex::EGameScene, "Menu Button");
  boot.StepUntilFadedOut();
  EXPECT_TRUE(boot.IsLoaded(ESceneIndex::EMainMenu));
  EXPECT_FALSE(boot.IsLoaded(ESceneIndex::EGameScene));
  EXPECT_EQ(boot.scenes().sceneCount(), 2);
}

}  // namespace
