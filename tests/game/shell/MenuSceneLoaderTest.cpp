/*
 * Checks that a scene load is completed by polling it. The loader's Progress both reports the
 * progress and, once the load is ready, finishes the process. Each mode gets a fresh world, and
 * the callback notes whether the scene was loaded at that moment.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/shell/MenuSceneLoader.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Pelliq::MenuSceneLoader;

constexpr int kScene = 7;

TEST(MenuSceneLoader, CompletesOnThePollThatFindsTheLoadReadyAndOnlyOnce) {
  for (const bool showImmediately : {true, false}) {
    SCOPED_TRACE(showImmediately ? "shown immediately" : "kept back");
    kelvora_test::TestWorld test;
    engine::SceneManager& scenes = test.world().scenes();
    scenes.RegisterScene(kScene, "Target", [](engine::Scene& scene) { scene.CreateObject("Content"); });
    auto loaded = [&] { return scenes.FindByBuildIndex(kScene) != nullptr; };

    MenuSceneLoader loader(scenes, kScene, showImmediately, engine::LoadSceneMode::Additive);
    EXPECT_FLOAT_EQ(loader.Progress(), 0.0f) << "nothing to report before the step starts";
    int calls = 0;
    bool loadedAtCallback = false;
    loader.StartProcess([&] {
      ++calls;
      loadedAtCallback = loaded();
    });

    // Unpolled, the load gets ready and waits there.
    test.Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(loaded());
    // This read is also the completing poll. Kept back, it calls back at once with the scene still
    // unloaded; shown immediately, it lets the scene in and the callback waits for the next step.
    EXPECT_FLOAT_EQ(loader.Progress(), MenuSceneLoader::kReadyProgress);
    if (showImmediately) {
      EXPECT_EQ(calls, 0) << "a shown scene reports back once it is active";
      test.Step();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loadedAtCallback, showImmediately);

    // A driver that goes on polling does not complete it again.
    for (int frame = 0; frame < 5; ++frame) {
      loader.Progress();
      test.Step();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loaded(), showImmediately);
  }
}

}  // namespace
