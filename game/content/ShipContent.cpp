/*
 * Reads the player's and the enemy's ship layouts from one JSON file, with the same rules for
 * both. ReadShip takes the grid first, because the unlockers and the drone spawn point are checked
 * against its size. It then reads the health curve, the unlockers, which may not overlap, and the
 * spawn point. Each check raises its fault on the node concerned, so a layout that is returned has
 * passed them all.
 */
#include "game/content/ShipContent.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"

namespace Kelvora::Content {
namespace {

int ReadPositiveInt(const JsonNode& node, int maximum) {
  const int value = node.AsInt();
  if (value < 1) node.Fail(fmt::format("must be at least 1, found {}", value));
  if (value > maximum) node.Fail(fmt::format("must be at most {}, found {}", maximum, value));
  return value;
}

// Reads one block of locked cells and adds them to `locked`, which the caller shares between all
// unlockers of a ship. The ship's rows and columns must already be set.
UnlockerGroup ReadUnlocker(const JsonNode& node, const ShipLayout& ship,
                           std::set<std::pair<int, int>>& locked) {
  if (!node.raw().is_object()) node.Fail(std::string("expected an object, found ") + node.raw().type_name());
  UnlockerGroup group;
  // Rows and columns count from 0. On a grid 8 columns wide, a block of 3 columns may start at
  // column 5 at most (8 - 3) and then covers 5 to 7. A block larger than the grid makes that
  // difference negative, so even a start at 0 is refused.
  group.row = node.GetInt("row");
  group.column = node.GetInt("column");
  group.rows = ReadPositiveInt(node["rows"], kMaxGridSide);
  group.columns = ReadPositiveInt(node["columns"], kMaxGridSide);
  group.price = node.GetFloat("price");
  // A price of 0 is allowed.
  if (group.price < 0.0f) node["price"].Fail("must not be negative");
  if (group.price > kMaxUnlockPrice)
    node["price"].Fail(fmt::format("must be at most {}, found {}", kMaxUnlockPrice, group.price));
  // Written so that nothing can overflow: rows and columns lie in 1..kMaxGridSide by now, and the
  // last cells are printed in 64 bits.
  if (group.row < 0 || group.column < 0 || group.row > ship.rows - group.rows ||
      group.column > ship.columns - group.columns) {
    node.Fail(fmt::format("cells {}..{} x {}..{} lie outside the {} x {} grid", group.row,
                          std::int64_t{group.row} + group.rows - 1, group.column,
                          std::int64_t{group.column} + group.columns - 1, ship.rows, ship.columns));
  }
  if (group.rows * group.columns > kMaxCellsPerUnlocker) {
    node.Fail(fmt::format("covers {} cells; an unlocker covers at most {}", group.rows * group.columns,
                          kMaxCellsPerUnlocker));
  }
  for (int row = group.row; row < group.row + group.rows; ++row) {
    for (int column = group.column; column < group.column + group.columns; ++column) {
      // emplace reports false when the cell is already in the set, which means that an earlier
      // unlocker of this ship covers it.
      if (!locked.emplace(row, column).second) {
        node.Fail(fmt::format("cell ({}, {}) is already under another unlocker", row, column));
      }
    }
  }
  return group;
}

// Edges count as over the grid; the hull reaches a margin beyond them.
engine::Vec2 ReadSpawnPoint(const JsonNode& node, const ShipLayout& ship) {
  const std::vector<JsonNode> items = node.Items();
  if (items.size() != 2) node.Fail(fmt::format("expected [x, y], found {} numbers", items.size()));
  const engine::Vec2 point{items[0].AsFloat(), items[1].AsFloat()};
  // The point is measured from the centre of the grid, hence the halves. With 6 columns and a cell
  // size of 100 the grid reaches 300 either side, so an x of 300 or -300 is accepted and 301 is
  // not.
  const float halfWidth = ship.cellSize * static_cast<float>(ship.columns) * 0.5f;
  const float halfHeight = ship.cellSize * static_cast<float>(ship.rows) * 0.5f;
  if (std::fabs(point.x) > halfWidth || std::fabs(point.y) > halfHeight) {
    node.Fail(fmt::format("[{}, {}] lies beyond the grid, which reaches {} either side and {} up and down",
                          point.x, point.y, halfWidth, halfHeight));
  }
  return point;
}

ShipLayout ReadShip(const JsonNode& node) {
  if (!node.raw().is_object()) node.Fail(std::string("expected an object, found ") + node.raw().type_name());
  ShipLayout ship;
  const JsonNode grid = node["grid"];
  ship.rows = ReadPositiveInt(grid["rows"], kMaxGridSide);
  ship.columns = ReadPositiveInt(grid["columns"], kMaxGridSide);
  ship.cellSize = grid.GetFloat("cellSize");
  // Both size checks are negated so that a NaN fails them too. Sizes of 0 or less get their own
  // message before the range is checked.
  if (!(ship.cellSize > 0.0f)) grid["cellSize"].Fail("must be greater than 0");
  if (!(ship.cellSize >= kMinCellSize && ship.cellSize <= kMaxCellSize)) {
    grid["cellSize"].Fail(
        fmt::format("must lie between {} and {}, found {}", kMinCellSize, kMaxCellSize, ship.cellSize));
  }
  ship.MaxHP = ReadDerivativeValue(node["MaxHP"]);
  // The ship reads its health at level 1 only.
  const float hitPoints = ship.MaxHP.GetValueByLevel(1, true);
  // Negated for the same reason as the cell size: a curve that gives NaN is refused here. A result
  // of 0.5 fails and exactly 1 passes.
  if (!(hitPoints >= 1.0f)) node["MaxHP"].Fail("gives fewer than 1 hit point at level 1");
  if (!(hitPoints <= kMaxHitPoints))
    node["MaxHP"].Fail(fmt::format("gives more than {} hit points at level 1", kMaxHitPoints));
  // A fresh set for each ship, so the player's and the enemy's unlockers may cover the same cells
  // of their own grids.
  std::set<std::pair<int, int>> locked;
  // The field is optional; a ship without it keeps an empty list of unlockers.
  if (node.Has("unlockers")) {
    for (const JsonNode& item : node["unlockers"].Items())
      ship.unlockers.push_back(ReadUnlocker(item, ship, locked));
  }
  ship.droneSpawnPoint = ReadSpawnPoint(node["droneSpawnPoint"], ship);
  return ship;
}

}  // namespace

ShipContent LoadShipContent(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");
  // Braced initialisers run from left to right, so a fault in the player's ship is reported before
  // the enemy's is read.
  return {ReadShip(root["player"]), ReadShip(root["enemy"])};
}

}  // namespace Kelvora::Content
