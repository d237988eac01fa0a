#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/ContentFiles.h"
#include "game/content/ConfigLoader.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ContentError;
using Kelvora::Content::LoadRegistrySettings;

TEST(ConfigLoader, ShippedConfigLoads) {
  const auto settings = LoadRegistrySettings(engine::ContentRoot() / "config.json");
  EXPECT_GT(settings.ShapesCount, 0);
  EXPECT_GT(settings.MaxBattleRounds, 0);
  EXPECT_NE(settings.GridCellLayer.value, 0u);
  EXPECT_NE(settings.GridCellLayer, settings.ShapeLayer);
  EXPECT_GT(settings.PlayerXP.GetValueByLevel(0, true), 0.0f);
}

// Each broken file must be refused with the path of the field at fault and the problem.
TEST(ConfigLoader, FaultsNameTheFileAndTheField) {
  const nlohmann::json good = engine::LoadJsonFile(engine::ContentRoot() / "config.json");
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* expectedPath;
    const char* problem;
  };
  const Case cases[] = {
      {"/ShapesCount", "three", "/ShapesCount", "expected a whole number"},
      {"/ShapesCount", 0, "/ShapesCount", "must be at least 1"},
      {"/MaxBattleRounds", 2.5, "/MaxBattleRounds", "expected a whole number"},
      {"/PlayerXP/calcType", "Quadratic", "/PlayerXP/calcType", "expected \"Linear\" or \"Exponential\""},
      {"/ShapeRerollCost/BaseValue", nullptr, "/ShapeRerollCost/BaseValue", "expected a number"},
      {"/GridCellLayer/0", "Nowhere", "/GridCellLayer/0", "no layer is called \"Nowhere\""},
      {"/CollisionLayers/2", "UI", "/CollisionLayers", "layer \"UI\" is defined twice"},
      // Upper bounds: each of these once made the game run out of memory or time.
      {"/ShapesCount", 11, "/ShapesCount", "must be at most 10, found 11"},
      {"/ShapesCount", 2147483647, "/ShapesCount", "must be at most 10"},
      {"/ShapesCount", 18446744073709551615u, "/ShapesCount", "number out of range"},
      {"/MaxShapeMergeLevel", 101, "/MaxShapeMergeLevel", "must be at most 100"},
      {"/MaxBattleRounds", 26, "/MaxBattleRounds", "must be at most 25"},
      {"/MaxBattleRounds", 100000, "/MaxBattleRounds", "must be at most 25"},
      {"/BotBuildTimeScale", 1e9, "/BotBuildTimeScale", "must be at most 100"},
      {"/ShapeSpawnScale", 1e30, "/ShapeSpawnScale", "must be at most 10"},
      {"/ShapeSpawnScaleDuration", 61, "/ShapeSpawnScaleDuration", "must be at most 60"},
      {"/DronSpawnRange", 101, "/DronSpawnRange", "must be at most 100"},
      {"/DroneFormationOffset", 3.4e38, "/DroneFormationOffset", "must be at most 100"},
      {"/PlayerXP/BaseValue", 1e30, "/PlayerXP/BaseValue", "must lie between -1000000 and 1000000"},
      {"/PlayerXP/CommonDiff", -2e6, "/PlayerXP/CommonDiff", "must lie between -1000000 and 1000000"},
      {"/ShapeRerollCost/BaseValue", -1, "/ShapeRerollCost/BaseValue", "a price must not be negative"},
      {"/ShapeRerollCost/CommonDiff", -1, "/ShapeRerollCost/CommonDiff", "a price must not fall"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "config.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json broken = good;
    broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
    kelvora_test::ExpectContentFault(
        file, broken.dump(), [&] { LoadRegistrySettings(file); }, c.expectedPath, c.problem);
  }

  nlohmann::json missing = good;
  missing.erase("MaxShapeMergeLevel");
  std::ofstream(file) << missing.dump();
  EXPECT_THROW(
      {
        try {
          LoadRegistrySettings(file);
        } catch (const ContentError& e) {
          EXPECT_EQ(e.path(), "/MaxShapeMergeLevel");
          EXPECT_EQ(e.problem(), "missing field");
          throw;
        }
      },
      ContentError);
  std::ofstream(file) << "{ not json";
  EXPECT_THROW(LoadRegistrySettings(file), ContentError);
  EXPECT_THROW(LoadRegistrySettings(dir.path() / "absent.json"), ContentError);
  // Leave the shipped layer table in place for other tests.
  LoadRegistrySettings(engine::ContentRoot() / "config.json");
}

}  // namespace
