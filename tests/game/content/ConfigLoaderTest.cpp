/*
 * Loads the game's settings from the shipped file and from altered copies of it, and checks what
 * is accepted, what is refused and what the layer matrix does in physics. Broken copies are made
 * in memory from the good file and written to a temporary directory before loading. Loading also
 * sets the layer table that the whole process shares, so a test that loads altered layers has to
 * load the shipped file again at its end. The matrix itself takes effect only once it is applied
 * to a physics world.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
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
  // An empty mask would match no layer, and queries for grid cells would find nothing.
  EXPECT_NE(settings.GridCellLayer.value, 0u);
  EXPECT_NE(settings.GridCellLayer, settings.ShapeLayer);
  EXPECT_GT(settings.PlayerXP.GetValueByLevel(0, true), 0.0f);
}

// Each broken file must be refused with the path of the field at fault and the problem.
TEST(ConfigLoader, FaultsNameTheFileAndTheField) {
  const nlohmann::json good = engine::LoadJsonFile(engine::ContentRoot() / "config.json");
  struct Case {
    // Where the value is put, as a JSON pointer into the good file.
    const char* pointer;
    nlohmann::json value;
    // Can differ from the pointer when the fault belongs to a larger part: a repeated layer name
    // is reported at the whole list, and a curve that starts too low at the curve.
    const char* expectedPath;
    const char* problem;
  };
  // Many values sit just past a limit, such as 11 where 10 is the most; the huge ones make sure
  // that range checks also hold near the ends of the number types. 18446744073709551615 is the
  // largest unsigned 64-bit value and too big for the field's type. A base of 0.4 is positive but
  // comes out as 0 whole points of experience at level 0. An exponential factor of 0.5 is refused
  // because it would halve the need with each level.
  const Case cases[] = {
      {"/ShapesCount", "three", "/ShapesCount", "expected a whole number"},
      {"/ShapesCount", 0, "/ShapesCount", "must be at least 1"},
      {"/MaxBattleRounds", 2.5, "/MaxBattleRounds", "expected a whole number"},
      {"/PlayerXP/calcType", "Quadratic", "/PlayerXP/calcType", "expected \"Linear\" or \"Exponential\""},
      {"/ShapeRerollCost/BaseValue", nullptr, "/ShapeRerollCost/BaseValue", "expected a number"},
      {"/GridCellLayer/0", "Nowhere", "/GridCellLayer/0", "no layer is called \"Nowhere\""},
      {"/LayerCollisions/1/0", "Nowhere", "/LayerCollisions/1/0", "no layer is called \"Nowhere\""},
      {"/LayerCollisions/0", nlohmann::json::array({"Drone"}), "/LayerCollisions/0",
       "expected two layer names, found 1"},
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
      // A level that needs no experience would be gained over and over.
      {"/PlayerXP/BaseValue", 0.4, "/PlayerXP",
       "gives 0 experience at level 0; every level must need at least 1"},
      {"/PlayerXP", nlohmann::json{{"BaseValue", 100}, {"CommonDiff", -10}, {"calcType", "Linear"}},
       "/PlayerXP/CommonDiff", "an experience curve must not fall with the level"},
      {"/PlayerXP", nlohmann::json{{"BaseValue", 100}, {"CommonDiff", 0.5}, {"calcType", "Exponential"}},
       "/PlayerXP/CommonDiff", "an experience curve must not fall with the level"},
      {"/ShapeRerollCost/BaseValue", -1, "/ShapeRerollCost/BaseValue", "a price must not be negative"},
      {"/ShapeRerollCost/CommonDiff", -1, "/ShapeRerollCost/CommonDiff", "a price must not fall"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "config.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // Starts from the good file each time, so that a case has its own fault and none of the
    // earlier ones.
    nlohmann::json broken = good;
    broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
    kelvora_test::ExpectContentFault(
        file, broken.dump(), [&] { LoadRegistrySettings(file); }, c.expectedPath, c.problem);
  }

  // The table can only replace values, so a field that is absent altogether needs its own case.
  nlohmann::json missing = good;
  missing.erase("MaxShapeMergeLevel");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is loaded.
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
  // Text that is not JSON and a file that does not exist both surface as ContentError, so a caller
  // has one type to catch.
  EXPECT_THROW(LoadRegistrySettings(file), ContentError);
  EXPECT_THROW(LoadRegistrySettings(dir.path() / "absent.json"), ContentError);
  // Leave the shipped layer table in place for other tests.
  LoadRegistrySettings(engine::ContentRoot() / "config.json");
}

// The shipped matrix lets exactly the pairs meet that combat reacts to, and keeps the build
// layers, which only queries look into, out of trigger contacts, while the probes of those layers
// still find their colliders.
TEST(ConfigLoader, LayerCollisionsLeaveQueriesAlone) {
  const auto settings = LoadRegistrySettings(engine::ContentRoot() / "config.json");
  kelvora_test::TestWorld test;
  auto& physics = test.world().AddSubsystem<engine::PhysicsWorld>();
  Kelvora::Content::ApplyLayerCollisions(settings, physics);
  const int cellLayer = *engine::Layers::NameToLayer("GridCell");
  const int shapeLayer = *engine::Layers::NameToLayer("Shape");
  const int drone = *engine::Layers::NameToLayer("Drone");
  const int projectile = *engine::Layers::NameToLayer("Projectile");
  // Each pair is listed in one order. Pairs not listed must be ignored, so adding a reaction
  // between two layers to the shipped file means adding it here too.
  const std::set<std::pair<std::string, std::string>> meeting{
      {"Drone", "Drone"},           {"Drone", "Projectile"},      {"Drone", "DroneSensor"},
      {"Drone", "ModuleRange"},     {"Mothership", "Projectile"}, {"Mothership", "DroneSensor"},
      {"Mothership", "ModuleRange"}};
  const std::vector<std::string> names = engine::Layers::Names();
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      // Looks for both orders, since the loops visit the pair as (a, b) and as (b, a). A layer is
      // also paired with itself: two drones meet, two projectiles do not.
      const bool meets = meeting.contains({a, b}) || meeting.contains({b, a});
      EXPECT_EQ(
          physics.GetIgnoreLayerCollision(*engine::Layers::NameToLayer(a), *engine::Layers::NameToLayer(b)),
          !meets)
          << a << " and " << b;
    }
  }

  // The colliders are triggers, so any contact the matrix allowed would be counted as a trigger
  // pair.
  auto addTrigger = [&](const char* name, int layer, engine::Vec3 at) -> engine::GameObject& {
    engine::GameObject& object = test.CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(at);
    object.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    return object;
  };
  engine::GameObject& cell = addTrigger("Cell", cellLayer, {0.0f, 0.0f, 0.0f});
  addTrigger("Next cell", cellLayer, {0.5f, 0.0f, 0.0f});
  addTrigger("Square", shapeLayer, {0.2f, 0.0f, 0.0f});
  test.Step();
  // The two cells and the square overlap one another, so without the matrix there would be pairs
  // here.
  EXPECT_EQ(physics.triggerPairCount(), 0u);
  // This point lies in the first cell and left of the second, and the mask leaves out the shape
  // layer, so there is just one right answer.
  EXPECT_EQ(physics.OverlapPoint({-0.3f, 0.0f}, settings.GridCellLayer),
            cell.GetComponent<engine::Collider2D>());
  // Without a mask the query finds both cells and the square, which shows that ignored layers
  // still answer queries.
  EXPECT_EQ(physics.OverlapPointAll({0.2f, 0.0f}).size(), 3u);
  addTrigger("Drone", drone, {5.0f, 0.0f, 0.0f});
  addTrigger("Projectile", projectile, {5.2f, 0.0f, 0.0f});
  test.Step();
  // The drone and the projectile stand 0.2 apart and far from the cells. They add the one pair,
  // while the build layers still add none.
  EXPECT_EQ(physics.triggerPairCount(), 1u);
}

// A file without a matrix leaves every pair meeting.
TEST(ConfigLoader, NoLayerCollisionsMeansEverythingMeets) {
  nlohmann::json config = engine::LoadJsonFile(engine::ContentRoot() / "config.json");
  // Takes out the matrix alone; the layer names stay, so the table shared with other tests does
  // not change.
  config.erase("LayerCollisions");
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "config.json";
  std::ofstream(file) << config.dump();
  const auto settings = LoadRegistrySettings(file);
  EXPECT_FALSE(settings.LayerCollisions.has_value());
  kelvora_test::TestWorld test;
  auto& physics = test.world().AddSubsystem<engine::PhysicsWorld>();
  Kelvora::Content::ApplyLayerCollisions(settings, physics);
  // The pair of the cell layer with itself is one that the shipped matrix ignores, so it shows the
  // difference.
  const int cellLayer = *engine::Layers::NameToLayer("GridCell");
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(cellLayer, cellLayer));
}

}  // namespace
