/*
 * Sets up a complete build-phase world for tests: hand-made shape prefabs, two ships from the
 * game's own ship builder, and the managers that are reached through static calls. The constructor
 * clears the static state first, then adds physics, the registry and the currencies, and makes the
 * ships last. The destructor clears the static state again. A test then calls Drop to get an
 * initialised shape lying over a chosen cell, and uses the shape's own methods to place or query
 * it.
 */
#pragma once

#include <gtest/gtest.h>

#include "game/build/Shape.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/ContentFiles.h"
#include "game/build/grid/Cell.h"
#include "game/build/grid/GridGenerator.h"
#include "game/content/ConfigLoader.h"
#include "game/content/CurrencyContent.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/ShipBuilder.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/Module_Warden.h"
#include "tests/support/TestWorld.h"

namespace kelvora_test {

using Kelvora::CalcType;
using Kelvora::CurrencyType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::Drovane::Gameplay::Cell;
using Kelvora::Drovane::Gameplay::Module_Warden;
using Kelvora::Drovane::Gameplay::SpaceShip;
using Kelvora::Pelliq::CurrencyManager;
using Kelvora::Pelliq::GameDataManager;

// The lookup result is dereferenced unchecked, so the name must already be in the layer table.
// Loading the registry settings defines that table, which is why the fixture does it before it
// makes ships and shapes.
inline int Layer(const char* name) {
  return *engine::Layers::NameToLayer(name);
}

// A shape of `squares` (row, column) offsets with one square collider each, carrying a
// production module.
inline Shape& BuildShape(engine::GameObject& root, int id, const std::vector<std::pair<int, int>>& squares) {
  auto& shape = root.AddComponent<Shape>();
  shape.SetShapeID(id);
  shape.MergePrice = DerivativeValue{3.0f, 2.0f, CalcType::Linear};  // 5 at level 1
  // 1 + 1 * 1 = 2 at level 1.
  shape.SellPrice = DerivativeValue{1.0f, 1.0f, CalcType::Linear};
  engine::GameObject& container = root.CreateChild("Squares");
  for (const auto& [row, column] : squares) {
    engine::GameObject& square = container.CreateChild("Square");
    square.SetLayer(Layer("Shape"));
    // Columns grow along +x and rows along -y: {0, 1} lands at (1, 0). An offset of {0, 0} sits on
    // the root itself, which Drop relies on to aim the first square.
    square.transform().SetLocalPosition({static_cast<float>(column), -static_cast<float>(row), 0.0f});
    square.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    square.AddComponent<ShapeCollider>();
  }
  shape.shapesContainer = &container;
  shape.LevelText = &root.CreateChild("Level").AddComponent<engine::ui::Text>();
  // The second coefficient is zero, so the multiplier is 1.5 whatever the level.
  root.AddComponent<Module_Warden>().productionMultiplier = DerivativeValue{1.5f, 0.0f, CalcType::Linear};
  return shape;
}

// Shares id 7 with kMono, so the two differ in form but not in id.
inline const engine::Prefab<Shape> kDomino("Domino", [](engine::GameObject& root) -> Shape& {
  return BuildShape(root, 7, {{0, 0}, {0, 1}});
});
inline const engine::Prefab<Shape> kMono("Mono", [](engine::GameObject& root) -> Shape& {
  return BuildShape(root, 7, {{0, 0}});
});
// The same single square as kMono under another id, for tests where only the id may differ.
inline const engine::Prefab<Shape> kOtherMono("OtherMono", [](engine::GameObject& root) -> Shape& {
  return BuildShape(root, 9, {{0, 0}});
});

// Two 3 x 4 ships (the player's at the origin, the enemy's above it), the registry with the
// authored layers and a merge cap of 3, physics, and a currency registry holding 20 coins.
class BuildFixture : public ::testing::Test {
 protected:
  explicit BuildFixture(float frameStep = 1.0f / 60.0f) : test(frameStep) {
    // Listeners and save data are static and do not end with `test`, so they are cleared before
    // anything else to give each test the same start.
    EventController::Clear();
    GameDataManager::ResetInstance();
    GameDataManager::GetInstance().PlayerData().TalentValues = {1.0f, 1.0f, 1.0f};
    engine::World& world = test.world();
    world.AddSubsystem<engine::PhysicsWorld>();

    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    // Fixed here so that no expectation moves when the cap in the config does.
    settings.MaxShapeMergeLevel = 3;
    test.CreateObject("Registry").AddComponent<Kelvora::Helper::SOReferenceProvider>().Configure(settings);

    Kelvora::Content::CurrencyContent currencies;
    currencies.Currencies = {{CurrencyType::CURRENCY_COIN, 20, "coin"}};
    Kelvora::Content::AddCurrencyManager(test.CreateObject("Currencies"), currencies).StartProcess(nullptr);

    // A ship reaches 1.5 above and below its centre, so the player's covers y from -1.5 to 1.5 and
    // the enemy's 8.5 to 11.5, and a shape over one cannot touch the other.
    player = &MakeShip(FactionType::Player, {0.0f, 0.0f, 0.0f});
    enemy = &MakeShip(FactionType::Enemy, {0.0f, 10.0f, 0.0f});
  }
  ~BuildFixture() override {
    GameDataManager::ResetInstance();
    EventController::Clear();
  }

  // A 3 x 4 ship of unit cells centred on `position`, built as the game builds its ships: cell
  // (row, column) is at (column - 1.5, 1 - row) from it.
  SpaceShip& MakeShip(FactionType faction, engine::Vec3 position) {
    Kelvora::Content::ShipLayout layout;
    layout.rows = 3;
    layout.columns = 4;
    layout.cellSize = 1.0f;
    // The same 1000 at each level, as nothing is added per level.
    layout.MaxHP = DerivativeValue{1000.0f, 0.0f, CalcType::Linear};
    engine::GameObject& object = test.CreateObject("Ship");
    object.transform().SetLocalPosition(position);
    const auto look = faction == FactionType::Player ? Kelvora::Drovane::PlayerShipLook()
                                                     : Kelvora::Drovane::EnemyShipLook();
    return *Kelvora::Drovane::BuildShip(object, layout, faction, look).ship;
  }

  // A fresh shape of `faction` whose first square sits over `ship`'s cell (row, column).
  Shape& Drop(const engine::Prefab<Shape>& prefab, const SpaceShip& ship, int row, int column,
              FactionType faction = FactionType::Player) {
    // The inverse of the layout above: for cell (0, 2) of the player's ship this gives x = 0 + 2 -
    // 1.5 = 0.5 and y = 0 + 1 - 0 = 1. The shape only lies there; placing it is left to the
    // caller.
    const engine::Vec3 origin = ship.transform().position();
    Shape& shape = prefab.Instantiate(test.scene(), {origin.x + static_cast<float>(column) - 1.5f,
                                                     origin.y + 1.0f - static_cast<float>(row), 0.0f});
    shape.Init(faction, 1);
    return shape;
  }

  static Cell* CellAt(const SpaceShip& ship, int row, int column) {
    return ship.gridGenerator->GetCellAt(row, column);
  }

  static std::int64_t Coins() {
    return CurrencyManager::Instance()->GetCurrencyCount(CurrencyType::CURRENCY_COIN);
  }

  kelvora_test::TestWorld test;
  // Borrowed from the world in `test`, and set at the end of the constructor.
  SpaceShip* player = nullptr;
  SpaceShip* enemy = nullptr;
};

}  // namespace kelvora_test
