#include "game/build/ShapePlacement.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/build/HandFixture.h"

namespace {

using namespace kelvora_test;
using Kelvora::Drovane::Gameplay::PlaceShapeByCode;

using ShapePlacementTest = HandFixture;

TEST_F(ShapePlacementTest, TheOpponentPlacesAndMergesByCodeOnItsOwnGrid) {
  const auto& monomino = *catalogue->GetShape(11);
  Shape* placed = PlaceShapeByCode(monomino, *enemy, 1, 2, 1, 4);
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->IsPlaced());
  EXPECT_EQ(placed->Coords(), (std::pair<int, int>{1, 2}));
  EXPECT_EQ(placed->Faction(), FactionType::Enemy);
  EXPECT_EQ(placed->Module()->MetaLevel(), 4);  // set before the module's set-up, and kept
  EXPECT_EQ(placed->VisualRenderer->sprite(), "rounded_cell_enemy");
  EXPECT_EQ(enemy->Modules().size(), 1u);

  // An equal shape by code on the same cell merges into it; the coins are the player's, so the
  // opponent's merge pays nobody.
  const auto before = Coins();
  EXPECT_EQ(PlaceShapeByCode(monomino, *enemy, 1, 2, 1, 4), placed);
  test.Step();
  EXPECT_EQ(placed->Level(), 2);
  EXPECT_EQ(Coins(), before);
  EXPECT_EQ(enemy->Modules().size(), 1u);

  // The same merge on the player's grid pays its price.
  Shape* own = PlaceShapeByCode(monomino, *player, 1, 2, 1, 0);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(PlaceShapeByCode(monomino, *player, 1, 2, 1, 0), own);
  EXPECT_EQ(Coins(), before + static_cast<std::int64_t>(own->MergePrice.GetValueByLevel(1, true)));
  EXPECT_GT(Coins(), before);
}

TEST_F(ShapePlacementTest, ACodePlacementThatDoesNotFitIsLoggedAndLeavesNothingBehind) {
  const std::size_t roots = test.scene().rootCount();
  engine::LogCapture log;
  const auto& monomino = *catalogue->GetShape(10);
  EXPECT_EQ(PlaceShapeByCode(monomino, *enemy, 7, 0, 1, 0), nullptr);
  CellAt(*enemy, 0, 0)->LockCell();
  EXPECT_EQ(PlaceShapeByCode(monomino, *enemy, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
  test.Step();
  EXPECT_TRUE(enemy->Modules().empty());
  EXPECT_EQ(test.scene().rootCount(), roots);
}

}  // namespace
