#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/build/ShapesDBSO.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/ScreenTimer.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/Scenes.h"
#include "game/shell/GameInitManager.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestWorld.h"

namespace {

template <class T>
bool HasRootWith(const engine::Scene& scene) {
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (scene.GetRoot(i).GetComponent<T>() != nullptr) return true;
  }
  return false;
}

TEST(InitScene, LoadsByBuildIndexAndDrawsHeadless) {
  kelvora_test::TempDir data;
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", data.path().c_str());
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  engine::World world;
  auto& renderer = world.AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
  Kelvora::RegisterScenes(world.scenes());
  engine::Scene& scene = world.scenes().LoadScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene));
  EXPECT_EQ(scene.buildIndex(), 1);
  for (int frame = 0; frame < 180; ++frame) world.Step(1.0f / 60.0f);

  EXPECT_GT(renderer.registeredCount(), 0u);
  EXPECT_TRUE(HasRootWith<Kelvora::Helper::ScreenTimer>(scene));
  EXPECT_TRUE(HasRootWith<Kelvora::Pelliq::GameInitManager>(scene));
  // The registry keeps itself across scene changes, outside the init scene.
  const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  ASSERT_NE(registry, nullptr);
  // The shape catalogue comes from content/shapes.json.
  ASSERT_NE(registry->ShapesDB(), nullptr);
  EXPECT_GE(registry->ShapesDB()->ShapesCount(), 12);
  // The registry's loading step has brought the new player's talents in from content.
  EXPECT_EQ(Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().TalentLevels,
            (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(static_cast<engine::HeadlessRenderBackend&>(renderer.backend()).frameCount(), 180);
  Kelvora::Pelliq::GameDataManager::ResetInstance();
}

}  // namespace
