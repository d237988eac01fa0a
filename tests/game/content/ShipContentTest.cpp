/*
 * Tests the ship loader: the shipped ships.json must describe a playable pair of hulls, and broken
 * texts must be refused with the path of the field at fault. The broken files are put together as
 * raw text from small string builders, which lets a case hold a root that is no object or a number
 * too large for its type. Each text is written to a temporary file and loaded, and the resulting
 * fault is compared with the expected path and message.
 */
#include "game/content/ShipContent.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ContentError;
using Kelvora::Content::LoadShipContent;

TEST(ShipContent, ShippedShipsHaveFullGridsAndAPlayerSideToUnlock) {
  const Kelvora::Content::ShipContent ships = LoadShipContent(engine::ContentRoot() / "ships.json");
  EXPECT_EQ(ships.player.rows, 6);
  EXPECT_EQ(ships.player.columns, 8);
  EXPECT_FALSE(ships.player.unlockers.empty());
  // Nothing unlocks cells for the opponent, so its grid starts open.
  EXPECT_TRUE(ships.enemy.unlockers.empty());
  // Level 1 is the lowest level, and the hull must have at least one hit point there.
  EXPECT_GE(ships.player.MaxHP.GetValueByLevel(1, true), 1.0f);
  // Drones launch over their own hull's front rows, toward the other ship (the enemy's is above).
  EXPECT_GT(ships.player.droneSpawnPoint.y, 0.0f);
  // The signs are opposite because the hulls face each other: positive y leads from the player's
  // hull towards the enemy, negative y from the enemy's towards the player.
  EXPECT_LT(ships.enemy.droneSpawnPoint.y, 0.0f);
}

TEST(ShipContent, FaultsNameTheFileAndTheField) {
  // Leaves out droneSpawnPoint on purpose, so that cases can omit it or supply their own; `ship`
  // below is the complete, valid form.
  const std::string hull = R"("grid": {"rows": 2, "columns": 3, "cellSize": 1},
                              "MaxHP": {"BaseValue": 100, "CommonDiff": 0, "calcType": "Linear"})";
  const std::string ship = hull + R"(, "droneSpawnPoint": [0, 0.5])";
  const auto withSpawnPoint = [&](const std::string& point) {
    return "{\"player\": {" + hull + ", \"droneSpawnPoint\": " + point + "}, \"enemy\": {" + ship + "}}";
  };
  // The enemy stays valid here, so a fault can come only from the player text passed in.
  const auto withPlayer = [&](const std::string& player) {
    return "{\"player\": " + player + ", \"enemy\": {" + ship + "}}";
  };
  // Adds the unlockers to an otherwise complete player, on a grid of 2 rows and 3 columns.
  const auto withUnlockers = [&](const std::string& unlockers) {
    return withPlayer("{" + ship + ", \"unlockers\": [" + unlockers + "]}");
  };
  struct Case {
    std::string text;
    const char* path;
    const char* problem;
  };
  // Some players consist of a grid alone, so those cases also rely on the grid being checked
  // before the missing MaxHP is noticed. Unlocker ranges are inclusive and count from 0: column 1
  // with 3 columns covers 1..3, while the grid ends at 2. In the overlap case the first unlocker
  // covers (0, 0) and (0, 1), and the second starts on (0, 1). Hit points of 1000000 + 1 * 1 pass
  // the limit by one at level 1. In the last case x = -1.5 lies on the edge and is fine; y = 1.25
  // is beyond 1.
  const Case cases[] = {
      {"[]", "/", "expected an object"},
      {"{\"enemy\": {" + ship + "}}", "/player", "missing field"},
      {withPlayer(R"({"grid": {"rows": 0, "columns": 3, "cellSize": 1}})"), "/player/grid/rows",
       "must be at least 1"},
      {withPlayer(R"({"grid": {"rows": 2, "columns": 3, "cellSize": 0}})"), "/player/grid/cellSize",
       "must be greater than 0"},
      {withPlayer(R"({"grid": {"rows": 2, "columns": 3, "cellSize": 1}})"), "/player/MaxHP", "missing field"},
      {withPlayer(R"({"grid": {"rows": 2, "columns": 3, "cellSize": 1},
                     "MaxHP": {"BaseValue": 0, "CommonDiff": 0, "calcType": "Linear"}})"),
       "/player/MaxHP", "gives fewer than 1 hit point"},
      {withUnlockers(R"({"row": 1, "column": 1, "rows": 1, "columns": 3, "price": 5})"),
       "/player/unlockers/0", "cells 1..1 x 1..3 lie outside the 2 x 3 grid"},
      {withUnlockers(R"({"row": 0, "column": 0, "rows": 1, "columns": 1, "price": -1})"),
       "/player/unlockers/0/price", "must not be negative"},
      {withUnlockers(R"({"row": 0, "column": 0, "rows": 1, "columns": 2, "price": 5},
                        {"row": 0, "column": 1, "rows": 2, "columns": 1, "price": 5})"),
       "/player/unlockers/1", "cell (0, 1) is already under another unlocker"},
      {withUnlockers(R"({"row": 0, "column": 0, "price": 5})"), "/player/unlockers/0/rows", "missing field"},
      {withPlayer(R"({"grid": {"rows": 17, "columns": 3, "cellSize": 1}})"), "/player/grid/rows",
       "must be at most 16, found 17"},
      {withPlayer(R"({"grid": {"rows": 2, "columns": 2147483647, "cellSize": 1}})"), "/player/grid/columns",
       "must be at most 16"},
      {withPlayer(R"({"grid": {"rows": 2, "columns": 18446744073709551615, "cellSize": 1}})"),
       "/player/grid/columns", "number out of range (18446744073709551615)"},
      {withPlayer(R"({"grid": {"rows": 2, "columns": 3, "cellSize": 1e30}})"), "/player/grid/cellSize",
       "must lie between 0.05 and 10"},
      {withPlayer(R"({"grid": {"rows": 2, "columns": 3, "cellSize": 1e-30}})"), "/player/grid/cellSize",
       "must lie between 0.05 and 10"},
      {withPlayer(R"({"grid": {"rows": 2, "columns": 3, "cellSize": 1},
                     "MaxHP": {"BaseValue": 1000000, "CommonDiff": 1, "calcType": "Linear"}})"),
       "/player/MaxHP", "gives more than 1000000 hit points at level 1"},
      // Overflowing sums once let these pass.
      {withUnlockers(R"({"row": 2147483647, "column": 0, "rows": 1, "columns": 1, "price": 5})"),
       "/player/unlockers/0", "cells 2147483647..2147483647 x 0..0 lie outside the 2 x 3 grid"},
      {withUnlockers(R"({"row": 0, "column": 2147483647, "rows": 1, "columns": 1, "price": 5})"),
       "/player/unlockers/0", "cells 0..0 x 2147483647..2147483647 lie outside"},
      {withUnlockers(R"({"row": 1, "column": 0, "rows": 2147483647, "columns": 1, "price": 5})"),
       "/player/unlockers/0/rows", "must be at most 16"},
      {withUnlockers(R"({"row": 0, "column": 0, "rows": 1, "columns": 1, "price": 1e30})"),
       "/player/unlockers/0/price", "must be at most 1000000"},
      // The 2 x 3 grid reaches 1.5 either side of the ship's centre and 1 up and down.
      {withPlayer("{" + hull + "}"), "/player/droneSpawnPoint", "missing field"},
      {withSpawnPoint("[1]"), "/player/droneSpawnPoint", "expected [x, y], found 1 numbers"},
      {withSpawnPoint("{\"x\": 0, \"y\": 1}"), "/player/droneSpawnPoint", "expected an array"},
      {withSpawnPoint("[0, \"up\"]"), "/player/droneSpawnPoint/1", "expected a number, found string"},
      {withSpawnPoint("[0, 1e39]"), "/player/droneSpawnPoint/1", "number out of range"},
      {withSpawnPoint("[1.6, 0]"), "/player/droneSpawnPoint",
       "[1.6, 0] lies beyond the grid, which reaches 1.5 either side and 1 up and down"},
      {withSpawnPoint("[0, -1.01]"), "/player/droneSpawnPoint", "[0, -1.01] lies beyond the grid"},
      {"{\"player\": {" + ship + "}, \"enemy\": {" + hull + ", \"droneSpawnPoint\": [-1.5, 1.25]}}",
       "/enemy/droneSpawnPoint", "[-1.5, 1.25] lies beyond the grid"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "ships.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kelvora_test::ExpectContentFault(
        file, c.text, [&] { LoadShipContent(file); }, c.path, c.problem);
  }
}

// The unlocker covers 3 * 4 = 12 cells and lies fully inside the 4 x 4 grid, so only the limit on
// covered cells can refuse it.
TEST(ShipContent, AnUnlockerCoversAtMostTenCells) {
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "ships.json";
  // Neither ship has a droneSpawnPoint, so the expected fault appears only while the player's
  // unlockers are checked before that field is missed.
  const std::string grid = R"("grid": {"rows": 4, "columns": 4, "cellSize": 1},
                              "MaxHP": {"BaseValue": 100, "CommonDiff": 0, "calcType": "Linear"})";
  kelvora_test::WriteBytes(
      file, "{\"enemy\": {" + grid + "}, \"player\": {" + grid +
                R"(, "unlockers": [{"row": 0, "column": 0, "rows": 3, "columns": 4, "price": 1}]}})");
  try {
    LoadShipContent(file);
    // Reached only when the load returns normally; without it, an accepted file would let the test
    // pass with nothing checked.
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.path(), "/player/unlockers/0");
    // Compares the whole message, including the counted cells, not just a part of it.
    EXPECT_EQ(e.problem(), "covers 12 cells; an unlocker covers at most 10");
  }
}

}  // namespace
