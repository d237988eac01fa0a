#include "tools/sandbox/SandboxScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/storage/ContentFiles.h"
#include "engine/ui/UiRaycaster.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/ShapeManager.h"
#include "game/build/grid/GridGenerator.h"
#include "game/core/EventController.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/GameDataManager.h"
#include "game/ship/SpaceShip.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestWorld.h"
#include "tools/sandbox/SandboxScript.h"

namespace {

using Kelvora::SandboxDirector;
using Kelvora::Pelliq::GameDataManager;

// The sandbox built into a world set up like the application's: a renderer with a headless
// backend, touch input, the interface raycaster and physics; the data folder in a temporary one.
class SandboxSceneTest : public ::testing::Test {
 protected:
  SandboxSceneTest() : input(test.world()) {
    env.Set("KELVORA_DATA_DIR", data.path().c_str());
    EventController::Clear();
    GameDataManager::ResetInstance();
    engine::World& world = test.world();
    auto& renderer = world.AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
    engine::BuildSpriteAtlas(renderer, engine::ContentRoot() / "sprites.json");
    world.AddSubsystem<engine::UiRaycaster>();
    world.AddSubsystem<engine::PhysicsWorld>();
  }
  ~SandboxSceneTest() override {
    GameDataManager::ResetInstance();
    EventController::Clear();
  }

  SandboxDirector& Build(const Kelvora::SandboxOptions& options = {}) {
    Kelvora::BuildSandboxScene(test.scene(), options);
    test.Step(2);  // the hand is dealt and the panels lock their cells on the first frame
    SandboxDirector* director = Kelvora::FindSandboxDirector(test.scene());
    if (director == nullptr) throw std::logic_error("the sandbox has no director");
    return *director;
  }

  engine::Vec2 Screen(engine::Vec3 world) {
    return engine::Camera::main(test.world())->WorldToScreenPoint(world);
  }

  static std::int64_t Coins() {
    return Kelvora::Pelliq::CurrencyManager::Instance()->GetCurrencyCount(
        Kelvora::CurrencyType::CURRENCY_COIN);
  }

  kelvora_test::TempDir data;
  kelvora_test::EnvGuard env;
  kelvora_test::TestWorld test;
  engine::InputScript input;  // adds the touch input
};

TEST_F(SandboxSceneTest, AHandShapeDraggedOntoACellIsPlacedAndShowsItsLevel) {
  SandboxDirector& sandbox = Build();
  // The world's physics is set up as at boot: one step per 60 fps frame, the layer matrix.
  EXPECT_FLOAT_EQ(test.world().time().fixedDeltaTime(), 1.0f / 60.0f);
  const auto& physics = *test.world().GetSubsystem<engine::PhysicsWorld>();
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(*engine::Layers::NameToLayer("GridCell"),
                                              *engine::Layers::NameToLayer("Shape")));
  ShapeManager& hand = *sandbox.hand;
  ASSERT_EQ(hand.shapes().size(), 3u);
  // The starting coins and the sandbox's purse; the panels' prices show in the build phase.
  EXPECT_EQ(Coins(), 55);
  ASSERT_EQ(sandbox.unlockers.size(), 3u);
  EXPECT_EQ(sandbox.unlockers[0]->costText->text, "$8");
  EXPECT_TRUE(sandbox.unlockers[0]->costText->gameObject().activeInHierarchy());

  // Pressed on the slot's shape (its first square lies in the slot), released so that the
  // first square comes down over cell (2, 3).
  Shape* shape = hand.shapes()[0].get();
  const engine::Vec3 slot = hand.shapeHolders()[0]->transform().position();
  const engine::Vec3 first = shape->shapeCells().front()->transform().position();
  const engine::Vec3 cell = sandbox.ship->gridGenerator->GetCellAt(2, 3)->transform().position();
  const engine::Vec3 release{cell.x - (first.x - slot.x) - hand.dragOffset.x,
                             cell.y - (first.y - slot.y) - hand.dragOffset.y, 0.0f};
  input.Drag(0, Screen(first), Screen(release), 5);
  test.Step(8);

  EXPECT_TRUE(shape->IsPlaced());
  EXPECT_EQ(shape->Coords(), (std::pair<int, int>{2, 3}));
  EXPECT_EQ(sandbox.ship->gridGenerator->GetCellAt(2, 3)->OccupiedShape(), shape);
  ASSERT_NE(shape->LevelText.get(), nullptr);
  EXPECT_EQ(shape->LevelText->text, "L1");
  EXPECT_EQ(hand.shapes().size(), 2u);
}

TEST_F(SandboxSceneTest, TheNewHandButtonDealsAgainForFree) {
  SandboxDirector& sandbox = Build();
  const Shape* before = sandbox.hand->shapes()[0].get();
  input.Tap(0, sandbox.newHandButtonCentre, engine::TouchSpace::Canvas);
  test.Step(4);
  ASSERT_EQ(sandbox.hand->shapes().size(), 3u);
  EXPECT_NE(sandbox.hand->shapes()[0], before);
  EXPECT_EQ(Coins(), 55);
}

TEST_F(SandboxSceneTest, TheScriptMergesBuysAPanelSellsAndReportsTheGrid) {
  SandboxDirector& sandbox = Build({.scripted = true});
  auto* script = sandbox.GetComponent<Kelvora::SandboxScript>();
  ASSERT_NE(script, nullptr);
  ASSERT_GT(test.StepUntil([&] { return script->finished(); }, 3000), 0);

  // The top row was bought, and one shape is left on the grid: the merged one.
  EXPECT_FALSE(sandbox.unlockers[0]->gameObject().activeSelf());
  const std::string report = sandbox.Report();
  EXPECT_EQ(report.rfind("coins " + std::to_string(Coins()) + "\n", 0), 0u) << report;
  EXPECT_NE(report.find(" level=2 "), std::string::npos) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2) << report;
}

}  // namespace
