/*
 * Exercises grid generation and the bookkeeping of a single cell. MakeGrid wires a GridGenerator
 * to kCellTemplate and to a container child, then generates before it returns, so the layout tests
 * start from finished cells. They read those cells both by flat index and by row and column, while
 * the occupancy test instantiates the template directly and needs no grid.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "game/build/Shape.h"
#include "game/build/grid/Cell.h"
#include "game/build/grid/GridGenerator.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Drovane::Gameplay::Cell;

// The two colours differ in red, green and blue, so a square left with the wrong tint fails the
// colour checks.
const engine::Color kVacant{0.2f, 0.3f, 0.4f, 1.0f};
const engine::Color kOccupied{0.9f, 0.8f, 0.1f, 1.0f};

// A cell with its square drawn by a child sprite, as the ships author it.
const engine::Prefab<Cell> kCellTemplate("Cell", [](engine::GameObject& root) -> Cell& {
  auto& cell = root.AddComponent<Cell>();
  cell.cellVisual = &root.CreateChild("Visual").AddComponent<engine::SpriteRenderer>("rounded_cell", kVacant);
  cell.vacantColor = kVacant;
  cell.occupiedColor = kOccupied;
  return cell;
});

GridGenerator& MakeGrid(kelvora_test::TestWorld& test, int rows, int columns, float cellSize) {
  engine::GameObject& ship = test.CreateObject("Ship");
  // The ship stands off the origin so that local and world positions differ; otherwise a mix-up of
  // the two would go unnoticed.
  ship.transform().SetLocalPosition({10.0f, -4.0f, 0.0f});
  auto& grid = ship.AddComponent<GridGenerator>();
  grid.cellTemplate = &kCellTemplate;
  grid.container = &ship.CreateChild("Grid");
  grid.rows = rows;
  grid.columns = columns;
  grid.cellSize = cellSize;
  grid.GenerateGrid();
  return grid;
}

TEST(GridGenerator, LaysCellsOutRowMajorCentredOnTheContainer) {
  kelvora_test::TestWorld test;
  GridGenerator& grid = MakeGrid(test, 3, 4, 1.0f);
  ASSERT_EQ(grid.cells().size(), 12u);

  // Row 0 is the top row and x grows with the column. With 4 columns of size 1, column 0 lies at
  // (0 - 1.5) * 1 = -1.5; with 3 rows, row 0 lies at (1 - 0) * 1 = 1.
  const struct {
    int row, column;
    float x, y;
  } cases[] = {{0, 0, -1.5f, 1.0f}, {2, 3, 1.5f, -1.0f}, {1, 1, -0.5f, 0.0f}};
  for (const auto& c : cases) {
    Cell* cell = grid.GetCellAt(c.row, c.column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Row(), c.row);
    EXPECT_EQ(cell->Column(), c.column);
    EXPECT_FLOAT_EQ(cell->transform().localPosition().x, c.x);
    EXPECT_FLOAT_EQ(cell->transform().localPosition().y, c.y);
    // The container follows the ship, so world positions are offset by it.
    EXPECT_FLOAT_EQ(cell->transform().position().x, 10.0f + c.x);
  }
  // The flat index is row * columns + column: 1 * 4 + 1 = 5 and 2 * 4 + 3 = 11.
  EXPECT_EQ(grid.cells()[5], grid.GetCellAt(1, 1));
  EXPECT_EQ(grid.cells()[11], grid.GetCellAt(2, 3));
  EXPECT_EQ(grid.cells()[11]->gameObject().name(), "Cell 2 3");
  EXPECT_EQ(grid.GetCellAt(3, 0), nullptr);
  EXPECT_EQ(grid.GetCellAt(0, -1), nullptr);
}

TEST(GridGenerator, EmptySizesGiveNoCellsAndRegeneratingReplacesTheGrid) {
  kelvora_test::TestWorld test;
  EXPECT_TRUE(MakeGrid(test, 0, 4, 1.0f).cells().empty());

  GridGenerator& grid = MakeGrid(test, 2, 2, 0.5f);
  // Shrinking from 2 x 2 to 1 x 2 must leave 2 cells, not 4 + 2. The counts are read a frame
  // later, so the old cells need not leave the container within the call itself.
  grid.rows = 1;
  grid.GenerateGrid();
  test.Step();
  EXPECT_EQ(grid.cells().size(), 2u);
  EXPECT_EQ(grid.container->childCount(), 2u);
}

TEST(Cell, OccupancyKeepsFlagAndShapeTogetherAndTintsTheSquare) {
  kelvora_test::TestWorld test;
  Cell& cell = kCellTemplate.Instantiate(test.scene());
  auto& shape = test.CreateObject("Shape").AddComponent<Shape>();
  cell.SetOccupiedShape(&shape);
  EXPECT_TRUE(cell.IsOccupied());
  EXPECT_EQ(cell.OccupiedShape(), &shape);
  EXPECT_EQ(cell.cellVisual->color(), kOccupied);

  cell.LockCell();
  EXPECT_TRUE(cell.IsLocked());
  EXPECT_EQ(cell.cellVisual->color(), kOccupied);  // locking leaves the colour alone
  cell.UnlockCell();

  cell.RemoveOccupiedShape();
  EXPECT_FALSE(cell.IsOccupied());
  EXPECT_EQ(cell.OccupiedShape(), nullptr);
  EXPECT_EQ(cell.cellVisual->color(), kVacant);

  cell.ToggleVisual(false);
  EXPECT_FALSE(cell.cellVisual->gameObject().activeSelf());
}

}  // namespace
