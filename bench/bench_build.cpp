// Ship building on the player's 6 x 8 grid, and one battle tick of a ship with 20 modules.
//   PlacementTest   the placement probe of a T-tetromino over free cells (four point probes);
//   Drop            placing it there and taking it off again;
//   BattleTick      one frame of the mothership's module loop in a battle.

#include <benchmark/benchmark.h>

#include <any>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/ContentFiles.h"
#include "game/build/Shape.h"
#include "game/build/ShapeFactory.h"
#include "game/content/ConfigLoader.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/ShipBuilder.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/Module_Healing.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "game/ship/modules/Module_Warden.h"

namespace {

using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using namespace Kelvora::Drovane::Gameplay;

constexpr float kFrame = 1.0f / 60.0f;

// A world with physics and the registry, and the player's ship with a 6 x 8 grid of unit cells,
// built as the game builds its ships.
struct BuildBench {
  BuildBench() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().TalentValues = {1.0f, 1.0f, 1.0f};
    world.AddSubsystem<engine::PhysicsWorld>();
    scene = &world.scenes().CreateScene("Bench");
    scene->CreateObject("Registry")
        .AddComponent<Kelvora::Helper::SOReferenceProvider>()
        .Configure(Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json"));

    Kelvora::Content::ShipLayout layout;
    layout.rows = 6;
    layout.columns = 8;
    layout.cellSize = 1.0f;
    layout.MaxHP = DerivativeValue{1000.0f, 0.0f, CalcType::Linear};
    ship = Kelvora::Drovane::BuildShip(scene->CreateObject("Ship"), layout, FactionType::Player,
                                       Kelvora::Drovane::PlayerShipLook())
               .ship;
    world.Step(kFrame);
  }
  ~BuildBench() {
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    EventController::Clear();
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
  }

  engine::World world;
  engine::Scene* scene = nullptr;
  SpaceShip* ship = nullptr;
};

Kelvora::Drovane::ShapeDefinition TTetromino() {
  Kelvora::Drovane::ShapeDefinition definition;
  definition.ShapeID = 7;
  definition.squares = {{0, 0}, {0, 1}, {0, 2}, {1, 1}};
  definition.SellPrice = DerivativeValue{2.0f, 1.0f, CalcType::Linear};
  definition.MergePrice = DerivativeValue{3.0f, 1.0f, CalcType::Linear};
  definition.glyph = "glyph_heal";
  definition.module.cooldown = DerivativeValue{4.0f, 0.0f, CalcType::Linear};
  definition.module.values = Kelvora::Drovane::Gameplay::MakeModuleValues(
      Kelvora::Drovane::Gameplay::HealingModuleValues{DerivativeValue{20.0f, 5.0f, CalcType::Linear}});
  return definition;
}

// A T-tetromino over cells (2, 3) to (3, 4) of the grid.
Shape& MakeTetromino(BuildBench& bench) {
  const Kelvora::Drovane::ShapeDefinition definition = TTetromino();
  const engine::Prefab<Shape> prefab("T", [&](engine::GameObject& root) -> Shape& {
    return Kelvora::Drovane::BuildShape(root, definition, Kelvora::Drovane::DefaultShapeLook());
  });
  // The grid is centred on the ship: cell (row, column) is at (column - 3.5, 2.5 - row); the
  // tetromino's centre sits half a cell below and right of its first square's row middle.
  Shape& shape = prefab.Instantiate(*bench.scene, {0.5f, 0.0f, 0.0f});
  shape.Init(FactionType::Player, 1);
  return shape;
}

void BM_PlacementTest(benchmark::State& state) {
  BuildBench bench;
  Shape& shape = MakeTetromino(bench);
  bench.world.Step(kFrame);
  std::vector<Cell*> cells;
  if (!shape.CanPlaceShape(cells)) state.SkipWithError("the tetromino does not fit where it was put");
  for (auto _ : state) {
    benchmark::DoNotOptimize(shape.CanPlaceShape(cells));
  }
}
BENCHMARK(BM_PlacementTest)->Unit(benchmark::kMicrosecond);

void BM_Drop(benchmark::State& state) {
  BuildBench bench;
  Shape& shape = MakeTetromino(bench);
  bench.world.Step(kFrame);
  const engine::Vec3 start = shape.transform().position();
  for (auto _ : state) {
    benchmark::DoNotOptimize(shape.PlaceShapeOnShip(bench.ship));
    state.PauseTiming();
    if (!shape.IsPlaced()) state.SkipWithError("the drop did not place the tetromino");
    shape.RemoveShape();
    shape.transform().SetPosition(start);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Drop)->Unit(benchmark::kMicrosecond);

// 20 modules of the four kinds, registered and active, in a battle phase.
void BM_BattleTick(benchmark::State& state) {
  BuildBench bench;
  std::vector<engine::GameObject*> holders;
  for (int i = 0; i < 20; ++i) {
    engine::GameObject& object = bench.scene->CreateObject("Module");
    BaseModule* module = nullptr;
    switch (i % 4) {
      case 0: {
        auto& healing = object.AddComponent<Module_Healing>();
        healing.healingAmount = DerivativeValue{5.0f, 1.0f, CalcType::Linear};
        module = &healing;
        break;
      }
      case 1:
        module = &object.AddComponent<Module_Shield>();
        break;
      case 2:
        module = &object.AddComponent<Module_StatModifier>();
        break;
      default:
        object.AddComponent<Module_Warden>().productionMultiplier =
            DerivativeValue{1.1f, 0.0f, CalcType::Linear};
        module = object.GetComponent<Module_Warden>();
        break;
    }
    module->cooldown = DerivativeValue{2.0f, 0.0f, CalcType::Linear};
    module->Init(FactionType::Player, i, 1 + i % 3);
    bench.ship->RegisterModule(module);
    module->SetShip(bench.ship);
  }
  bench.ship->ActivateModules();
  EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                std::any(Kelvora::GameplayPhases::Battle));
  bench.world.Step(kFrame);
  for (auto _ : state) bench.ship->Update();
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_BattleTick)->Unit(benchmark::kMicrosecond);

}  // namespace
