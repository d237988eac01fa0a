#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/core/ScreenTimer.h"
#include "game/scenes/Scenes.h"

namespace {

TEST(InitScene, LoadsByBuildIndexAndDrawsHeadless) {
  engine::World world;
  auto& renderer = world.AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
  Kelvora::RegisterScenes(world.scenes());
  engine::Scene& scene = world.scenes().LoadScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene));
  EXPECT_EQ(scene.buildIndex(), 1);
  for (int frame = 0; frame < 180; ++frame) world.Step(1.0f / 60.0f);

  EXPECT_GT(renderer.registeredCount(), 0u);
  bool hasScreenTimer = false;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    hasScreenTimer |= scene.GetRoot(i).GetComponent<Kelvora::Helper::ScreenTimer>() != nullptr;
  }
  EXPECT_TRUE(hasScreenTimer);
  EXPECT_EQ(static_cast<engine::HeadlessRenderBackend&>(renderer.backend()).frameCount(), 180);
}

}  // namespace
