#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/build/grid/Cell.h"

// Lays out a ship's grid: rows x columns cells of `cellSize`, centred on `container`, row 0 at
// the top and column 0 on the left, kept in row-major order.
class GridGenerator : public engine::Component {
 public:
  using Cell = Kelvora::Drovane::Gameplay::Cell;

  // Authored.
  const engine::Prefab<Cell>* cellTemplate = nullptr;
  engine::Ref<engine::GameObject> container;
  int rows = 0;
  int columns = 0;
  float cellSize = 1.0f;

  // Replaces the cells with a fresh grid built from the template under `container`.
  void GenerateGrid();

  // The cell at (row, column), or null outside the grid.
  Cell* GetCellAt(int row, int column) const;
  const std::vector<engine::Ref<Cell>>& cells() const { return cells_; }

 private:
  // Children of `container`, which owns them.
  std::vector<engine::Ref<Cell>> cells_;
};
