#include "game/content/ShipContent.h"

#include <fmt/format.h>

#include <set>
#include <utility>

#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"

namespace Kelvora::Content {
namespace {

int ReadPositiveInt(const JsonNode& node) {
  const int value = node.AsInt();
  if (value < 1) node.Fail(fmt::format("must be at least 1, found {}", value));
  return value;
}

UnlockerGroup ReadUnlocker(const JsonNode& node, const ShipLayout& ship,
                           std::set<std::pair<int, int>>& locked) {
  if (!node.raw().is_object()) node.Fail(std::string("expected an object, found ") + node.raw().type_name());
  UnlockerGroup group;
  group.row = node.GetInt("row");
  group.column = node.GetInt("column");
  group.rows = ReadPositiveInt(node["rows"]);
  group.columns = ReadPositiveInt(node["columns"]);
  group.price = node.GetFloat("price");
  if (group.price < 0.0f) node["price"].Fail("must not be negative");
  if (group.row < 0 || group.column < 0 || group.row + group.rows > ship.rows ||
      group.column + group.columns > ship.columns) {
    node.Fail(fmt::format("cells {}..{} x {}..{} lie outside the {} x {} grid", group.row,
                          group.row + group.rows - 1, group.column, group.column + group.columns - 1,
                          ship.rows, ship.columns));
  }
  if (group.rows * group.columns > kMaxCellsPerUnlocker) {
    node.Fail(fmt::format("covers {} cells; an unlocker covers at most {}", group.rows * group.columns,
                          kMaxCellsPerUnlocker));
  }
  for (int row = group.row; row < group.row + group.rows; ++row) {
    for (int column = group.column; column < group.column + group.columns; ++column) {
      if (!locked.emplace(row, column).second) {
        node.Fail(fmt::format("cell ({}, {}) is already under another unlocker", row, column));
      }
    }
  }
  return group;
}

ShipLayout ReadShip(const JsonNode& node) {
  if (!node.raw().is_object()) node.Fail(std::string("expected an object, found ") + node.raw().type_name());
  ShipLayout ship;
  const JsonNode grid = node["grid"];
  ship.rows = ReadPositiveInt(grid["rows"]);
  ship.columns = ReadPositiveInt(grid["columns"]);
  ship.cellSize = grid.GetFloat("cellSize");
  if (!(ship.cellSize > 0.0f)) grid["cellSize"].Fail("must be greater than 0");
  ship.MaxHP = ReadDerivativeValue(node["MaxHP"]);
  if (ship.MaxHP.GetValueByLevel(1, true) < 1.0f)
    node["MaxHP"].Fail("gives fewer than 1 hit point at level 1");
  std::set<std::pair<int, int>> locked;
  if (node.Has("unlockers")) {
    for (const JsonNode& item : node["unlockers"].Items())
      ship.unlockers.push_back(ReadUnlocker(item, ship, locked));
  }
  return ship;
}

}  // namespace

ShipContent LoadShipContent(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");
  return {ReadShip(root["player"]), ReadShip(root["enemy"])};
}

}  // namespace Kelvora::Content
