#pragma once

#include "game/build/Shape.h"

namespace Kelvora::Drovane {
struct ShapeTemplate;
}

namespace Kelvora::Drovane::Gameplay {

// Places a new shape of `shape`'s type on `ship` by code, as the opponent does: a copy set up
// for the ship's side with `metaLevel` (given before the module's set-up, as opponents' modules
// take it) and `level`, its first square over the cell (row, column). The copy merges into an
// equal shape there like a dropped one. Returns the shape now on the grid (the new one, or the
// one it merged into); null when it fits nowhere there, in which case the copy is removed and
// the failure logged.
::Shape* PlaceShapeByCode(const ShapeTemplate& shape, SpaceShip& ship, int row, int column, int level,
                          int metaLevel);

}  // namespace Kelvora::Drovane::Gameplay
