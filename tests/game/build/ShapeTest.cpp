#include "game/build/Shape.h"

#include <gtest/gtest.h>

#include <any>
#include <utility>
#include <vector>

#include "tests/game/build/BuildFixture.h"

namespace {

using namespace kelvora_test;
using Kelvora::FactionType;
using Kelvora::Drovane::Gameplay::Cell;
using Kelvora::Drovane::Gameplay::SpaceShip;

using ShapeTest = BuildFixture;

TEST_F(ShapeTest, PlacingCoversTheCellsRegistersTheModuleAndSnapsToTheGrid) {
  Shape& shape = Drop(kDomino, *player, 1, 1);
  // A little off the cell centres: the drop snaps onto them.
  shape.transform().SetPosition(shape.transform().position() + engine::Vec3{0.3f, -0.2f, 0.0f});
  EXPECT_EQ(shape.PlaceShapeOnShip(player), nullptr);

  ASSERT_TRUE(shape.IsPlaced());
  EXPECT_EQ(shape.Coords(), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(shape.OccupiedCells(),
            (std::vector<engine::Ref<Cell>>{CellAt(*player, 1, 1), CellAt(*player, 1, 2)}));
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

TEST_F(ShapeTest, AShapeDestroyedWithoutBeingTakenOffIsGoneForItsCellsAndItsShip) {
  Shape& doomed = Drop(kDomino, *player, 1, 1);
  doomed.PlaceShapeOnShip(player);
  Shape& kept = Drop(kOtherMono, *player, 0, 0);
  kept.PlaceShapeOnShip(player);
  EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                std::any(Kelvora::GameplayPhases::Battle));
  ASSERT_FLOAT_EQ(player->TickScale(), 2.0f);
  player->ActivateModules();

  // Straight to the engine, past RemoveShape: it goes at the end of the frame, while the ship
  // goes on ticking its modules every frame.
  engine::Destroy(doomed.gameObject());
  test.Step(3);

  for (const int column : {1, 2}) {
    EXPECT_EQ(CellAt(*player, 1, column)->OccupiedShape(), nullptr) << column;
    EXPECT_FALSE(CellAt(*player, 1, column)->IsOccupied()) << column;
  }
  ASSERT_EQ(player->Modules().size(), 2u);
  EXPECT_FALSE(player->Modules()[0]) << "an empty entry until the list next changes";
  EXPECT_EQ(player->Modules()[1], kept.Module());
  // The next battle counts only the production module still there.
  EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                std::any(Kelvora::GameplayPhases::Build));
  player->DeactivateModules();
  EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                std::any(Kelvora::GameplayPhases::Battle));
  EXPECT_FLOAT_EQ(player->TickScale(), 1.5f);

  // The freed cells take a new shape, and its registration drops the empty entries.
  Shape& next = Drop(kDomino, *player, 1, 1);
  EXPECT_EQ(next.PlaceShapeOnShip(player), nullptr);
  EXPECT_EQ(CellAt(*player, 1, 2)->OccupiedShape(), &next);
  EXPECT_EQ(player->Modules(), (std::vector<engine::Ref<Shape::BaseModule>>{kept.Module(), next.Module()}));
  EXPECT_EQ(player->productionMultipliers.size(), 2u);
}

TEST_F(ShapeTest, TheOpponentPlacesOnItsOwnGrid) {
  Shape& shape = Drop(kDomino, *enemy, 0, 0, FactionType::Enemy);
  EXPECT_EQ(shape.PlaceShapeOnShip(enemy), nullptr);
  EXPECT_TRUE(shape.IsPlaced());
  EXPECT_EQ(enemy->Modules().size(), 1u);
  EXPECT_EQ(shape.Module()->Faction(), FactionType::Enemy);
}

}  // namespace
