#include "game/build/ModuleChargeBar.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "game/build/ShapeFactory.h"
#include "game/ship/modules/BaseModule_Timed.h"
#include "game/ship/modules/ModuleKindRegistry.h"
#include "game/ship/modules/Module_Healing.h"
#include "tests/game/build/BuildFixture.h"

namespace {

using namespace kelvora_test;
using Kelvora::GameplayPhases;
using Kelvora::Drovane::ModuleChargeBar;
using Kelvora::Drovane::ShapeDefinition;
using namespace Kelvora::Drovane::Gameplay;

// A kind with an active window after its charge, as the weapon kinds have; only this file
// knows it.
struct WindowModuleValues {
  static constexpr std::string_view Kind = "TestWindow";
};

class Module_TestWindow : public BaseModule_Timed {};

WindowModuleValues ReadWindow(const engine::JsonNode& /*module*/, int /*maxLevel*/) {
  return {};
}

BaseModule& AddWindow(engine::GameObject& root, const WindowModuleValues& /*values*/) {
  auto& module = root.AddComponent<Module_TestWindow>();
  module.activeDuration = DerivativeValue{2.0f, 0.0f, CalcType::Linear};
  return module;
}

const ModuleKindRegistration<WindowModuleValues> kWindow{{}, &ReadWindow, &AddWindow};

enum class Kind { Healing, Warden, Window };

// One-square shapes from the real shape factory, stepped in quarter seconds.
class ModuleChargeBarTest : public BuildFixture {
 protected:
  ModuleChargeBarTest() : BuildFixture(0.25f) {}

  // A fresh shape of `kind` with a cycle of 2 s, dropped on `ship`'s cell (row, column) and
  // placed there unless `placed` is false (a shape still in the hand).
  Shape& Make(Kind kind, SpaceShip& ship, int row, int column, bool placed = true) {
    ShapeDefinition definition;
    definition.ShapeID = 30 + static_cast<int>(kind);
    definition.DisplayName = "Test";
    definition.squares = {{0, 0}};
    definition.glyph = "glyph_heal";
    definition.module.cooldown = DerivativeValue{2.0f, 0.0f, CalcType::Linear};
    switch (kind) {
      case Kind::Healing:
        definition.module.values = MakeModuleValues(HealingModuleValues{{5.0f, 0.0f, CalcType::Linear}});
        break;
      case Kind::Warden:
        definition.module.values =
            MakeModuleValues(Kelvora::Drovane::Gameplay::WardenModuleValues{{1.5f, 0.0f, CalcType::Linear}});
        break;
      case Kind::Window:
        definition.module.values = MakeModuleValues(WindowModuleValues{});
        break;
    }
    const auto look = Kelvora::Drovane::DefaultShapeLook();
    prefabs.push_back(std::make_unique<engine::Prefab<Shape>>(
        "Test Shape", [definition, look](engine::GameObject& root) -> Shape& {
          return Kelvora::Drovane::BuildShape(root, definition, look);
        }));
    Shape& shape = Drop(*prefabs.back(), ship, row, column, ship.FactionType());
    if (placed) {
      EXPECT_EQ(shape.PlaceShapeOnShip(&ship), nullptr);
    }
    return shape;
  }

  // The charge bar's world canvas on `shape`.
  static engine::GameObject& BarOf(const Shape& shape) {
    return *shape.gameObject().GetComponent<ModuleChargeBar>()->bar.get();
  }
  static bool Shown(const Shape& shape) { return BarOf(shape).activeInHierarchy(); }

  // As the match controller does: the ships' modules first, then the notice.
  void BeginPhase(GameplayPhases phase) {
    for (SpaceShip* ship : {player, enemy}) {
      if (phase == GameplayPhases::Battle) {
        ship->ActivateModules();
      } else {
        ship->DeactivateModules();
      }
    }
    EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, std::any(phase));
  }

  std::vector<std::unique_ptr<engine::Prefab<Shape>>> prefabs;
};

TEST_F(ModuleChargeBarTest, ShowsInBattlesOnlyForPlacedModulesWhoseCycleRuns) {
  struct Case {
    const char* what;
    Shape* shape;
    bool shownInBattle;
  };
  const Case cases[] = {
      {"a repair bay", &Make(Kind::Healing, *player, 0, 0), true},
      {"a module with a window", &Make(Kind::Window, *player, 0, 1), true},
      {"a passive module never charges", &Make(Kind::Warden, *player, 0, 2), false},
      {"a shape in the hand", &Make(Kind::Healing, *player, 2, 3, false), false},
      {"the opponent's", &Make(Kind::Healing, *enemy, 1, 1), true},
  };
  auto expect = [&](const char* when, bool battle) {
    SCOPED_TRACE(when);
    for (const Case& c : cases) EXPECT_EQ(Shown(*c.shape), battle && c.shownInBattle) << c.what;
  };
  test.Step();
  expect("placed in a build phase", false);
  BeginPhase(GameplayPhases::Battle);
  expect("battle", true);
  test.Step(3);
  expect("during the battle", true);
  BeginPhase(GameplayPhases::Build);
  expect("the next build phase", false);
  BeginPhase(GameplayPhases::Battle);
  expect("the next battle", true);
  EventController::TriggerEvent(EventID::EVENT_GAME_OVER, std::any(true));
  expect("game over", false);
}

TEST_F(ModuleChargeBarTest, FillsWithTheChargeAndAWindowDrainsOverIt) {
  Shape& healing = Make(Kind::Healing, *player, 0, 0);
  Shape& window = Make(Kind::Window, *player, 0, 1);
  const BaseModule& repair = *healing.Module();
  const auto& timed = dynamic_cast<const BaseModule_Timed&>(*window.Module());
  ASSERT_NE(repair.progressBar.get(), nullptr);
  ASSERT_NE(timed.progressBar.get(), nullptr);
  ASSERT_NE(timed.activeProgressBar.get(), nullptr);
  EXPECT_EQ(&timed.activeProgressBar->gameObject().transform().parent()->gameObject(), &BarOf(window))
      << "one bar over the other";
  EXPECT_EQ(timed.activeProgressBar->backgroundColor.a, 0.0f) << "the charge shows through it";

  // Along the top edge of the square, above its glyph (0.31 of a cell from its centre).
  const engine::Vec3 at = BarOf(healing).transform().localPosition();
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_GT(at.y, 0.31f);
  EXPECT_LT(at.y, 0.5f);
  EXPECT_GE(BarOf(healing).GetComponent<engine::ui::Canvas>()->sortingOrder, healing.icon->sortingOrder);

  struct Frame {
    int frame;  // quarter seconds into the battle
    float repairCharge;
    float charge;
    float window;
  };
  // Cycles of 2 s; the window of 2 s opens when the charge is full and leaves it full until the
  // first charging frame after it.
  const Frame frames[] = {
      {4, 0.5f, 0.5f, 0.0f},  {8, 0.0f, 1.0f, 0.0f},  {9, 0.125f, 1.0f, 0.875f},
      {12, 0.5f, 1.0f, 0.5f}, {16, 0.0f, 1.0f, 0.0f}, {17, 0.125f, 0.125f, 0.0f},
  };
  BeginPhase(GameplayPhases::Battle);
  int stepped = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(testing::Message() << "frame " << f.frame);
    test.Step(f.frame - stepped);
    stepped = f.frame;
    EXPECT_FLOAT_EQ(repair.progressBar->fill(), f.repairCharge);
    EXPECT_FLOAT_EQ(timed.progressBar->fill(), f.charge);
    EXPECT_FLOAT_EQ(timed.activeProgressBar->fill(), f.window);
  }
  BeginPhase(GameplayPhases::Build);
  EXPECT_FLOAT_EQ(repair.progressBar->fill(), 0.0f) << "emptied for the next battle";
}

}  // namespace
