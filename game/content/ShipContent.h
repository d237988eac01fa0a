#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/DerivativeValue.h"

namespace Kelvora::Content {

// A rectangle of cells sold as one lock panel.
struct UnlockerGroup {
  int row = 0;
  int column = 0;
  int rows = 1;
  int columns = 1;
  float price = 0.0f;
};

// One mothership as authored: its grid, its hull, the locked parts of the grid and where its
// drones appear.
struct ShipLayout {
  int rows = 0;
  int columns = 0;
  float cellSize = 1.0f;
  DerivativeValue MaxHP;
  std::vector<UnlockerGroup> unlockers;
  // From the ship's centre, in world units; over the grid, so drones launch from their own hull.
  engine::Vec2 droneSpawnPoint{};
};

struct ShipContent {
  ShipLayout player;
  ShipLayout enemy;
};

// A lock panel finds its cells through one overlap query that keeps at most this many.
inline constexpr int kMaxCellsPerUnlocker = 10;

// Upper bounds, far above the shipped ships' values (given in brackets).
// Rows or columns of a grid (6 x 8): every cell is an object with a collider that the build
// phase queries, and 16 cells of the shipped size are already far wider than the screen.
inline constexpr int kMaxGridSide = 16;
// A cell's side in world units (1).
inline constexpr float kMinCellSize = 0.05f;
inline constexpr float kMaxCellSize = 10.0f;
// A mothership's hit points, where the game reads them: at level 1 (1000).
inline constexpr float kMaxHitPoints = 1e6f;
// A lock panel's price in coins (5 to 8).
inline constexpr float kMaxUnlockPrice = 1e6f;

// Reads content/ships.json. Faults (a missing or mistyped field, a grid without cells, a value
// beyond its bound, an unlocker outside the grid, over more than kMaxCellsPerUnlocker cells or
// over another unlocker's cells, a drone spawn point that is not [x, y] or lies beyond the grid)
// throw engine::ContentError naming the file and the field.
ShipContent LoadShipContent(const std::filesystem::path& file);

}  // namespace Kelvora::Content
