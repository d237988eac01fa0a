#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/ContentFiles.h"
#include "game/content/ConfigLoader.h"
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

// Each broken file must be refused with the path of the field at fault.
TEST(ConfigLoader, FaultsNameTheFileAndTheField) {
  const nlohmann::json good = engine::LoadJsonFile(engine::ContentRoot() / "config.json");
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* expectedPath;
  };
  const Case cases[] = {
      {"/ShapesCount", "three", "/ShapesCount"},
      {"/ShapesCount", 0, "/ShapesCount"},
      {"/MaxBattleRounds", 2.5, "/MaxBattleRounds"},
      {"/PlayerXP/calcType", "Quadratic", "/PlayerXP/calcType"},
      {"/ShapeRerollCost/BaseValue", nullptr, "/ShapeRerollCost/BaseValue"},
      {"/GridCellLayer/0", "Nowhere", "/GridCellLayer/0"},
      {"/CollisionLayers/2", "UI", "/CollisionLayers"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "config.json";
  for (const Case& c : cases) {
    nlohmann::json broken = good;
    broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
    std::ofstream(file) << broken.dump();
    try {
      LoadRegistrySettings(file);
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.path(), c.expectedPath) << e.what();
      EXPECT_EQ(e.file(), file.string());
    }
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
