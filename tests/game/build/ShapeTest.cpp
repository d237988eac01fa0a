#include "game/build/Shape.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/ContentFiles.h"
#include "game/build/Cell.h"
#include "game/build/GridGenerator.h"
#include "game/content/ConfigLoader.h"
#include "game/content/CurrencyContent.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/GameDataManager.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/Module_Warden.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::CalcType;
using Kelvora::CurrencyType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::Drovane::Gameplay::Cell;
using Kelvora::Drovane::Gameplay::Module_Warden;
using Kelvora::Drovane::Gameplay::SpaceShip;
using Kelvora::Pelliq::CurrencyManager;
using Kelvora::Pelliq::GameDataManager;

int Layer(const char* name) {
  return *engine::Layers::NameToLayer(name);
}

// A grid cell with its collider on the grid-cell layer, as the ships author them.
const engine::Prefab<Cell> kCell("Cell", [](engine::GameObject& root) -> Cell& {
  root.SetLayer(Layer("GridCell"));
  root.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
  return root.AddComponent<Cell>();
});

// A shape of `squares` (row, column) offsets with one square collider each, carrying a
// production module.
Shape& BuildShape(engine::GameObject& root, int id, const std::vector<std::pair<int, int>>& squares) {
  auto& shape = root.AddComponent<Shape>();
  shape.SetShapeID(id);
  shape.MergePrice = DerivativeValue{3.0f, 2.0f, CalcType::Linear};  // 5 at level 1
  shape.SellPrice = DerivativeValue{1.0f, 1.0f, CalcType::Linear};
  engine::GameObject& container = root.CreateChild("Squares");
  for (const auto& [row, column] : squares) {
    engine::GameObject& square = container.CreateChild("Square");
    square.SetLayer(Layer("Shape"));
    square.transform().SetLocalPosition({static_cast<float>(column), -static_cast<float>(row), 0.0f});
    square.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    square.AddComponent<ShapeCollider>();
  }
  shape.shapesContainer = &container;
  shape.LevelText = &root.CreateChild("Level").AddComponent<engine::ui::Text>();
  root.AddComponent<Module_Warden>().productionMultiplier = DerivativeValue{1.5f, 0.0f, CalcType::Linear};
  return shape;
}

const engine::Prefab<Shape> kDomino("Domino", [](engine::GameObject& root) -> Shape& {
  return BuildShape(root, 7, {{0, 0}, {0, 1}});
});
const engine::Prefab<Shape> kMono("Mono", [](engine::GameObject& root) -> Shape& {
  return BuildShape(root, 7, {{0, 0}});
});
const engine::Prefab<Shape> kOtherMono("OtherMono", [](engine::GameObject& root) -> Shape& {
  return BuildShape(root, 9, {{0, 0}});
});

class ShapeTest : public ::testing::Test {
 protected:
  ShapeTest() {
    EventController::Clear();
    GameDataManager::ResetInstance();
    GameDataManager::GetInstance().PlayerData().TalentValues = {1.0f, 1.0f, 1.0f};
    engine::World& world = test.world();
    world.AddSubsystem<engine::PhysicsWorld>();

    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    settings.MaxShapeMergeLevel = 3;
    test.CreateObject("Registry").AddComponent<Kelvora::Helper::SOReferenceProvider>().Configure(settings);

    Kelvora::Content::CurrencyContent currencies;
    currencies.Currencies = {{CurrencyType::CURRENCY_COIN, 20, "coin"}};
    Kelvora::Content::AddCurrencyManager(test.CreateObject("Currencies"), currencies).StartProcess(nullptr);

    player = &MakeShip(FactionType::Player, {0.0f, 0.0f, 0.0f});
    enemy = &MakeShip(FactionType::Enemy, {0.0f, 10.0f, 0.0f});
  }
  ~ShapeTest() override {
    GameDataManager::ResetInstance();
    EventController::Clear();
  }

  // A 3 x 4 ship of unit cells centred on `position`: cell (row, column) is at
  // (column - 1.5, 1 - row) from it.
  SpaceShip& MakeShip(FactionType faction, engine::Vec3 position) {
    engine::GameObject& object = test.CreateObject("Ship");
    object.SetActive(false);
    object.transform().SetLocalPosition(position);
    auto& grid = object.AddComponent<GridGenerator>();
    grid.cellTemplate = &kCell;
    grid.container = &object.CreateChild("Grid");
    grid.rows = 3;
    grid.columns = 4;
    grid.GenerateGrid();
    auto& ship = object.AddComponent<SpaceShip>();
    ship.faction = faction;
    ship.gridGenerator = &grid;
    ship.healthHandler = &object.AddComponent<ShipHealthHandler>();
    ship.SetModulesContainer(&object.CreateChild("Modules"));
    object.SetActive(true);
    return ship;
  }

  // A fresh shape of `faction` whose first square sits over `ship`'s cell (row, column).
  Shape& Drop(const engine::Prefab<Shape>& prefab, const SpaceShip& ship, int row, int column,
              FactionType faction = FactionType::Player) {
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
  SpaceShip* player = nullptr;
  SpaceShip* enemy = nullptr;
};

TEST_F(ShapeTest, PlacingCoversTheCellsRegistersTheModuleAndSnapsToTheGrid) {
  Shape& shape = Drop(kDomino, *player, 1, 1);
  // A little off the cell centres: the drop snaps onto them.
  shape.transform().SetPosition(shape.transform().position() + engine::Vec3{0.3f, -0.2f, 0.0f});
  EXPECT_EQ(shape.PlaceShapeOnShip(player), nullptr);

  ASSERT_TRUE(shape.IsPlaced());
  EXPECT_EQ(shape.Coords(), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(shape.OccupiedCells(), (std::vector<Cell*>{CellAt(*player, 1, 1), CellAt(*player, 1, 2)}));
  EXPECT_EQ(CellAt(*player, 1, 2)->OccupiedShape(), &shape);
  EXPECT_EQ(&shape.transform().parent()->gameObject(), player->ModulesContainer());
  const engine::Vec3 square = shape.shapeCells().front()->transform().position();
  const engine::Vec3 cell = CellAt(*player, 1, 1)->transform().position();
  EXPECT_FLOAT_EQ(square.x, cell.x);
  EXPECT_FLOAT_EQ(square.y, cell.y);

  ASSERT_EQ(player->Modules().size(), 1u);
  EXPECT_EQ(player->Modules().front(), shape.Module());
  EXPECT_EQ(shape.Module()->Ship(), player);
  EXPECT_EQ(shape.Module()->ShapeID(), 7);
  EXPECT_EQ(player->productionMultipliers.size(), 1u);
  EXPECT_EQ(shape.LevelText->text, "L1");
  EXPECT_EQ(Coins(), 20);  // placing is free
}

TEST_F(ShapeTest, DropsThatDoNotFitChangeNothing) {
  Drop(kMono, *player, 2, 2).PlaceShapeOnShip(player);  // an L1 of id 7 at (2, 2)
  Shape& level2 = Drop(kMono, *player, 0, 3);
  level2.PlaceShapeOnShip(player);
  level2.UpdateLevel(1);
  Drop(kOtherMono, *player, 2, 0).PlaceShapeOnShip(player);  // id 9 at (2, 0)
  CellAt(*player, 0, 1)->LockCell();

  struct Case {
    const char* what;
    const engine::Prefab<Shape>* prefab;
    const SpaceShip* ship;
    int row, column;
  };
  const Case cases[] = {
      {"a square off the grid", &kDomino, player, 0, 3},
      {"a square on a locked cell", &kDomino, player, 0, 0},
      {"over a shape of another level", &kMono, player, 0, 3},
      {"over a shape of another id", &kMono, player, 2, 0},
      {"on the other side's grid", &kMono, enemy, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shape& shape = Drop(*c.prefab, *c.ship, c.row, c.column);
    const engine::Vec3 before = shape.transform().position();
    std::vector<Cell*> cells{CellAt(*player, 0, 0)};
    EXPECT_FALSE(shape.CanPlaceShape(cells));
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(shape.PlaceShapeOnShip(const_cast<SpaceShip*>(c.ship)), nullptr);
    EXPECT_FALSE(shape.IsPlaced());
    EXPECT_EQ(shape.transform().position(), before);
  }
  EXPECT_EQ(player->Modules().size(), 3u);
  EXPECT_EQ(Coins(), 20);

  // Unlocking the cell makes the same drop fit.
  CellAt(*player, 0, 1)->UnlockCell();
  Shape& domino = Drop(kDomino, *player, 0, 0);
  EXPECT_EQ(domino.PlaceShapeOnShip(player), nullptr);
  EXPECT_TRUE(domino.IsPlaced());
  EXPECT_EQ(CellAt(*player, 0, 1)->OccupiedShape(), &domino);
}

TEST_F(ShapeTest, EqualShapesMergeIntoTheOneAlreadyPlacedUpToTheCap) {
  Shape& target = Drop(kMono, *player, 1, 1);
  target.PlaceShapeOnShip(player);

  // Half over the target, half over a free cell: a merge, and the free cell stays free.
  Shape& dropped = Drop(kDomino, *player, 1, 1);
  EXPECT_EQ(dropped.PlaceShapeOnShip(player), &target);
  test.Step();
  EXPECT_EQ(target.Level(), 2);
  EXPECT_EQ(target.Module()->Level(), 2);
  EXPECT_EQ(target.LevelText->text, "L2");
  EXPECT_EQ(Coins(), 25);  // the target's merge price at level 1
  EXPECT_FALSE(CellAt(*player, 1, 2)->IsOccupied());
  EXPECT_EQ(player->Modules().size(), 1u);

  // Level 2 into level 2 reaches the cap of 3 and shows it.
  Shape& second = Drop(kMono, *player, 0, 0);
  second.PlaceShapeOnShip(player);
  second.UpdateLevel(1);
  Shape& other = Drop(kMono, *player, 2, 3);
  other.PlaceShapeOnShip(player);
  other.UpdateLevel(1);
  other.RemoveShape();
  other.transform().SetPosition(CellAt(*player, 0, 0)->transform().position());
  EXPECT_EQ(other.PlaceShapeOnShip(player), &second);
  EXPECT_EQ(second.Level(), 3);
  EXPECT_EQ(second.LevelText->text, "Max");

  // Two shapes at the cap never merge.
  Shape& capped = Drop(kMono, *player, 0, 0);
  capped.UpdateLevel(2);
  std::vector<Cell*> cells;
  EXPECT_FALSE(capped.CanPlaceShape(cells));
}

TEST_F(ShapeTest, APlacedShapeMovesOverItsOwnCellsAndSellsOnTheRecycleArea) {
  Shape& shape = Drop(kDomino, *player, 1, 0);
  shape.PlaceShapeOnShip(player);

  // One cell to the right: half over its own old cells, which count as free.
  shape.transform().SetPosition(shape.transform().position() + engine::Vec3{1.0f, 0.0f, 0.0f});
  std::vector<Cell*> cells;
  ASSERT_TRUE(shape.CanPlaceShape(cells));
  shape.RemoveShape();
  EXPECT_TRUE(player->Modules().empty());
  EXPECT_EQ(shape.PlaceShapeOnShip(player), nullptr);
  EXPECT_EQ(shape.Coords(), (std::pair<int, int>{1, 1}));
  EXPECT_FALSE(CellAt(*player, 1, 0)->IsOccupied());
  EXPECT_TRUE(CellAt(*player, 1, 2)->IsOccupied());

  // The recycle area takes a placed shape, never a hand shape.
  engine::GameObject& recycler = test.CreateObject("Recycler");
  recycler.SetLayer(Layer("Recycler"));
  recycler.transform().SetLocalPosition({0.0f, -5.0f, 0.0f});
  recycler.AddComponent<engine::BoxCollider2D>().SetSize({3.0f, 1.0f});
  EXPECT_FALSE(shape.CanRecycle());
  shape.transform().SetPosition({0.0f, -5.0f, 0.0f});
  EXPECT_TRUE(shape.CanRecycle());
  EXPECT_EQ(shape.GetSellPrice(), 2);
  Shape& inHand = Drop(kMono, *player, 0, 0);
  inHand.transform().SetPosition({0.0f, -5.0f, 0.0f});
  EXPECT_FALSE(inHand.CanRecycle());
}

TEST_F(ShapeTest, TheOpponentPlacesOnItsOwnGrid) {
  Shape& shape = Drop(kDomino, *enemy, 0, 0, FactionType::Enemy);
  EXPECT_EQ(shape.PlaceShapeOnShip(enemy), nullptr);
  EXPECT_TRUE(shape.IsPlaced());
  EXPECT_EQ(enemy->Modules().size(), 1u);
  EXPECT_EQ(shape.Module()->Faction(), FactionType::Enemy);
}

}  // namespace
