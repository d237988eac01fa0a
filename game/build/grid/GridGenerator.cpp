/*
 * Creates the cells row by row and finds them again by computing their index from the same order,
 * so a lookup relies on the column count the grid was generated with.
 */
#include "game/build/grid/GridGenerator.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

void GridGenerator::GenerateGrid() {
  for (Cell* cell : engine::Live(cells_)) engine::Destroy(cell->gameObject());
  // Cleared before the check below, so a missing template or container leaves an empty grid.
  cells_.clear();
  if (cellTemplate == nullptr || !container) {
    engine::Log::Error("GridGenerator on {}: no cell template or container", gameObject().name());
    return;
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      Cell& cell = cellTemplate->Instantiate(container->transform());
      // Centred on the container: columns run right, rows run down.
      const float x = cellSize * 0.5f - cellSize * (static_cast<float>(columns) * 0.5f) +
                      cellSize * static_cast<float>(column);
      // With cells of size 1, 3 rows sit at y 1, 0 and -1, and 4 columns at x -1.5 to 1.5.
      const float y =
          cellSize * (static_cast<float>(rows) * 0.5f) - cellSize * 0.5f - cellSize * static_cast<float>(row);
      cell.transform().SetLocalPosition({x, y, 0.0f});
      cell.gameObject().SetName(fmt::format("Cell {} {}", row, column));
      cells_.emplace_back(cell);
      cell.SetCoords({row, column});
    }
  }
}

GridGenerator::Cell* GridGenerator::GetCellAt(int row, int column) const {
  // The column needs its own check: with 4 columns, (0, 5) would otherwise give index 5, which is
  // cell (1, 1).
  if (row < 0 || row >= rows || column < 0 || column >= columns) return nullptr;
  const auto index = static_cast<std::size_t>(row * columns + column);
  return index < cells_.size() ? cells_[index].get() : nullptr;
}
