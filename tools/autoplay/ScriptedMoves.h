#pragma once

#include <vector>

#include "engine/core/Math.h"

class GridGenerator;
class Shape;

namespace engine {
class InputScript;
class World;
}  // namespace engine

namespace Kelvora {

namespace Drovane::Gameplay {
class Cell;
class SpaceShip;
}  // namespace Drovane::Gameplay

// Build-phase moves made with scripted fingers, the way a player makes them: what the sandbox
// script and the match's autoplayer share.
namespace ScriptedMoves {

// The first cell, row by row, on which `shape`'s first square can go with every square on an
// open, free cell; null when there is none.
Drovane::Gameplay::Cell* FreeAnchor(const ::Shape& shape, const GridGenerator& grid);

// Where `point` (world) is on the screen of the world's main camera; the origin without one.
engine::Vec2 ScreenPoint(engine::World& world, engine::Vec3 point);

// Drags `shape` so that its first square ends on `target` (world). The shape is taken by its
// square nearest its centre, which no neighbour in the hand reaches, and rides at the finger plus
// `dragOffset`, as the hand carries it.
void DragFirstSquareTo(engine::InputScript& input, engine::World& world, const ::Shape& shape,
                       engine::Vec3 target, engine::Vec2 dragOffset);

}  // namespace ScriptedMoves
}  // namespace Kelvora
