#pragma once

#include <vector>

class Shape;

namespace Kelvora::Drovane::Gameplay {

class SpaceShip;

// The shapes on `ship`, each once, in grid order.
std::vector<::Shape*> PlacedShapes(const SpaceShip& ship);

}  // namespace Kelvora::Drovane::Gameplay
