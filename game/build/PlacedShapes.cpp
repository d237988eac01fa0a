/*
 * Lists a ship's shapes by walking its live grid cells and keeping each shape where it first turns
 * up.
 */
#include "game/build/PlacedShapes.h"

#include <set>

#include "game/build/grid/Cell.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {

std::vector<::Shape*> PlacedShapes(const SpaceShip& ship) {
  std::vector<::Shape*> shapes;
  std::set<::Shape*> seen;
  for (const Cell* cell : engine::Live(ship.GridCells())) {
    // A shape over three cells comes up three times, but only its first insert succeeds; the
    // vector keeps the grid order, which the pointer-sorted set would lose.
    if (::Shape* shape = cell->OccupiedShape(); shape != nullptr && seen.insert(shape).second)
      shapes.push_back(shape);
  }
  return shapes;
}

}  // namespace Kelvora::Drovane::Gameplay
