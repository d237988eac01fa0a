/*
 * Turns a build move into geometry and then into finger input. FreeAnchor reduces a shape to row
 * and column offsets from its first square and tests them against the grid, while
 * DragFirstSquareTo works out where the finger must stop for that same square to land on a target.
 * Both take the front of the live square list as the first square, so an anchor found by one suits
 * the other.
 */
#include "tools/autoplay/ScriptedMoves.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "game/build/Shape.h"
#include "game/build/grid/Cell.h"
#include "game/build/grid/GridGenerator.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::ScriptedMoves {

using Drovane::Gameplay::Cell;

namespace {

// Frames along a drag's straight line.
constexpr int kDragSteps = 6;

}  // namespace

Cell* FreeAnchor(const ::Shape& shape, const GridGenerator& grid) {
  auto squares = engine::Live(shape.shapeCells());
  if (squares.empty() || grid.cellSize <= 0.0f) return nullptr;
  const engine::Vec3 first = squares.front()->transform().position();
  std::vector<std::pair<int, int>> offsets;
  for (const ShapeCollider* square : squares) {
    const engine::Vec3 at = square->transform().position();
    // Rows grow as world y falls, hence the minus sign; rounding absorbs small drift in positions.
    // With a cell size of 0.5, a square 0.5 below and 1.0 right of the first gives (1, 2).
    offsets.emplace_back(static_cast<int>(std::lround(-(at.y - first.y) / grid.cellSize)),
                         static_cast<int>(std::lround((at.x - first.x) / grid.cellSize)));
  }
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      bool fits = true;
      for (const auto& [dr, dc] : offsets) {
        const Cell* cell = grid.GetCellAt(row + dr, column + dc);
        // The first square's own offset (0, 0) is among those tested, so the cell returned below
        // is never null.
        fits = fits && cell != nullptr && !cell->IsLocked() && !cell->IsOccupied();
      }
      if (fits) return grid.GetCellAt(row, column);
    }
  }
  return nullptr;
}

engine::Vec2 ScreenPoint(engine::World& world, engine::Vec3 point) {
  const engine::Camera* camera = engine::Camera::main(world);
  return camera != nullptr ? camera->WorldToScreenPoint(point) : engine::Vec2{};
}

void DragFirstSquareTo(engine::InputScript& input, engine::World& world, const ::Shape& shape,
                       engine::Vec3 target, engine::Vec2 dragOffset) {
  auto squares = engine::Live(shape.shapeCells());
  if (squares.empty()) return;
  const engine::Vec3 root = shape.transform().position();
  engine::Vec3 grab = root;
  float nearest = std::numeric_limits<float>::infinity();
  for (const ShapeCollider* square : squares) {
    const engine::Vec3 at = square->transform().position();
    const float distance = (at.x - root.x) * (at.x - root.x) + (at.y - root.y) * (at.y - root.y);
    if (distance < nearest) {
      nearest = distance;
      grab = at;
    }
  }
  const engine::Vec3 first = squares.front()->transform().position();
  // The finger's end is worked back from the target. If the first square sits 1 left of the root
  // and must reach x = 3, the root must end at x = 4, and the finger at 4 minus the drag offset.
  const engine::Vec3 end{target.x - (first.x - root.x) - dragOffset.x,
                         target.y - (first.y - root.y) - dragOffset.y, 0.0f};
  input.Drag(0, ScreenPoint(world, grab), ScreenPoint(world, end), kDragSteps);
}

}  // namespace Kelvora::ScriptedMoves
