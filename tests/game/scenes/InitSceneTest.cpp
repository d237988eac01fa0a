/*
 * Loads the init scene and checks what it sets up: physics steps, layer collisions, drawing
 * without a screen, the registry and the player record. One test assembles the world by hand and
 * steps it for 180 frames; the other boots from content copies with one spoiled value each and
 * expects an error naming the file and field, with nothing created. The environment variables for
 * the data and content folders must be set before the scene loads, because loading reads from
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/storage/JsonReader.h"
#include "game/build/ShapesDBSO.h"
#include "game/content/ConfigLoader.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/ScreenTimer.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/Scenes.h"
#include "game/shell/GameInitManager.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/ContentCopy.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestWorld.h"

namespace {

// Counts the physics steps of its world.
class FixedSteps : public engine::Component {
 public:
  int count = 0;
  void FixedUpdate() override { ++count; }
};

// Looks only at the root objects themselves; a component on a child is not found.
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
  // The manager is a singleton that outlasts a single test, so it is reset here and again at the
  // end to keep player data from passing between tests.
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  engine::World world;
  auto& renderer = world.AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
  auto& physics = world.AddSubsystem<engine::PhysicsWorld>();
  Kelvora::RegisterScenes(world.scenes());
  engine::Scene& scene = world.scenes().LoadScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene));
  EXPECT_EQ(scene.buildIndex(), 1);
  world.Step(1.0f / 60.0f);
  // Added after the first world step, so it misses that step and counts only the 179 frames of the
  // loop.
  auto& steps = scene.CreateObject("Steps").AddComponent<FixedSteps>();
  for (int frame = 1; frame < 180; ++frame) world.Step(1.0f / 60.0f);

  // One physics step per 60 fps frame, and the layer matrix of config.json.
  EXPECT_EQ(steps.count, 179);
  const int drone = *engine::Layers::NameToLayer("Drone");
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(drone, *engine::Layers::NameToLayer("Projectile")));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(drone, *engine::Layers::NameToLayer("GridCell")));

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
  // The step before the loop and the 179 inside it make 180 drawn frames.
  EXPECT_EQ(static_cast<engine::HeadlessRenderBackend&>(renderer.backend()).frameCount(), 180);
  Kelvora::Pelliq::GameDataManager::ResetInstance();
}

// The game scene's files were once first read when PLAY was pressed; the boot refuses them now,
// before anything is made, as it refuses a bad config.json.
TEST(InitScene, ABadFileOfAnyPartOfTheGameStopsTheBootNamingFileAndField) {
  struct Case {
    const char* file;
    // Serves twice: it says where the bad value is written, and the error must report the same
    // path.
    const char* pointer;
    nlohmann::json value;
    // Only the start of the message is compared, so more detail may follow it.
    const char* problem;
  };
  // The cases differ in kind: numbers below their limit, text that is not a colour, and a
  // well-formed name that matches no sprite.
  const Case cases[] = {
      {"config.json", "/ShapesCount", 0, "must be at least 1"},
      {"match.json", "/warningColor", "red", "expected a colour"},
      {"ships.json", "/enemy/grid/cellSize", 0, "must be greater than 0"},
      {"currencies.json", "/currencies/0/icon", "coins", "no sprite is called \"coins\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh copy for each case keeps exactly one value bad at a time, so the error can come only
    // from that value.
    kelvora_test::ContentCopy copy;
    copy.Set(c.file, c.pointer, c.value);
    kelvora_test::BootWorld boot;
    boot.env.Set("KELVORA_CONTENT_DIR", copy.path().c_str());
    try {
      boot.LoadInitScene();
      // Reached only when loading did not throw. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "booted";
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.file(), copy.File(c.file).string());
      EXPECT_EQ(error.path(), c.pointer);
      EXPECT_TRUE(error.problem().starts_with(c.problem)) << error.what();
    }
    EXPECT_EQ(Kelvora::Helper::SOReferenceProvider::Instance(), nullptr);
    const engine::Scene* init =
        boot.scenes().FindByBuildIndex(static_cast<int>(Kelvora::ESceneIndex::EInitScene));
    // Both outcomes are accepted: the scene was never listed, or it is listed but has no root
    // objects.
    EXPECT_TRUE(init == nullptr || init->rootCount() == 0u) << "nothing is made from bad content";
  }
  // Loads config.json again after the refused boots. It stands outside the try, so an error here
  // fails the test.
  Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
}

}  // namespace
