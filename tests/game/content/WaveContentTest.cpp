/*
 * Tests the wave loader against a small document kept as a JSON constant, which is written to a
 * temporary file and loaded together with a catalogue of two drones and a reference record. Drones
 * are named on two levels: the top list holds catalogue ids, and a spawn entry holds an index into
 * that list. An id the catalogue lacks lets the load succeed and is found later through the
 * record, while an index out of range stops the load.
 */
#include "game/content/WaveContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneShip.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace kelvora_test {
namespace {

using Kelvora::Content::ContentKind;
using Kelvora::Content::ContentReferences;
using Kelvora::Content::LoadEnemyWaves;
using Kelvora::Drovane::DroneDB;
using Kelvora::Drovane::DroneDefinition;
using Kelvora::Drovane::EnemyWavesConfig;

// Two drone types, a wave of one entry and a wave of two.
const nlohmann::json kWaves = nlohmann::json::parse(R"({
  "startDelay": 3, "subWaveDelayMulti": 2, "LoopWavesFrom": 1, "drones": [7, 4],
  "waves": [
    {"TimeToStart": 0, "EnemySpawnInfos": [
      {"StartDelay": 0, "DelayBetweenDrones": 5, "DroneID": 1, "Count": 2, "SetCount": 3}]},
    {"TimeToStart": 2.5, "EnemySpawnInfos": [
      {"StartDelay": 1.5, "DelayBetweenDrones": 4, "DroneID": 0, "Count": 0, "SetCount": 0},
      {"StartDelay": 0, "DelayBetweenDrones": 0, "DroneID": 1, "Count": 1, "SetCount": 1}]}]
})");

// Gives definitions that carry an id and are otherwise default, in the order of the ids passed in.
// The tests depend on that order when they compare addresses in the catalogue.
std::vector<DroneDefinition> Drones(std::vector<int> ids) {
  std::vector<DroneDefinition> drones;
  for (const int id : ids) {
    DroneDefinition drone;
    drone.DroneID = id;
    drones.push_back(drone);
  }
  return drones;
}

class WaveContentTest : public ::testing::Test {
 protected:
  std::shared_ptr<const EnemyWavesConfig> Load(const nlohmann::json& doc) {
    WriteBytes(file, doc.dump());
    return LoadEnemyWaves(file, catalogue, references);
  }

  // Members are built in the order they are declared, so dir has to stay above file, whose
  // initialiser asks dir for its path.
  TempDir dir;
  std::filesystem::path file = dir.path() / "waves.json";
  // Nothing here makes a drone, so the templates are never built.
  DroneDB catalogue{
      Drones({4, 7}),
      [](engine::GameObject& root, const DroneDefinition&) -> Kelvora::Drovane::Gameplay::DroneShip& {
        return root.AddComponent<Kelvora::Drovane::Gameplay::DroneShip>();
      }};
  ContentReferences references;
};

TEST_F(WaveContentTest, ReadsEveryFieldAndTakesTheTemplatesFromTheCatalogue) {
  references.Define(ContentKind::Drone, 4);
  references.Define(ContentKind::Drone, 7);
  const auto config = Load(kWaves);
  EXPECT_FLOAT_EQ(config->startDelay, 3.0f);
  EXPECT_FLOAT_EQ(config->subWaveDelayMulti, 2.0f);
  EXPECT_EQ(config->LoopWavesFrom, 1);
  // The document lists 7 and then 4 while the catalogue holds 4 and then 7, so the expected
  // addresses are crossed: slot 0 points at catalogue entry 1. The pointers lead into the
  // catalogue, which must therefore outlive any use of them.
  EXPECT_EQ(config->drones, (std::vector<const Kelvora::Drovane::DroneTemplate*>{&catalogue.Drones()[1],
                                                                                 &catalogue.Drones()[0]}));
  ASSERT_EQ(config->GetWaveCount(), 2);
  EXPECT_FLOAT_EQ(config->_waves[1].TimeToStart, 2.5f);
  ASSERT_EQ(config->_waves[1].EnemySpawnInfos.size(), 2u);
  const Kelvora::Drovane::EnemySpawnInfo& entry = config->_waves[1].EnemySpawnInfos[0];
  EXPECT_FLOAT_EQ(entry.StartDelay, 1.5f);
  EXPECT_FLOAT_EQ(entry.DelayBetweenDrones, 4.0f);
  EXPECT_EQ(entry.DroneID, 0);
  // Zero is a legal Count and SetCount; the loader keeps it and does not raise it to one.
  EXPECT_EQ(entry.Count, 0);
  EXPECT_EQ(entry.SetCount, 0);
  EXPECT_EQ(config->_waves[0].EnemySpawnInfos[0].SetCount, 3);
  EXPECT_TRUE(references.Faults().empty());
}

// A drone id the catalogue lacks is left to the reference check, which names where it is used.
TEST_F(WaveContentTest, AnUnknownDroneIsAnEmptySlotAndAReferenceFault) {
  references.Define(ContentKind::Drone, 4);
  references.Define(ContentKind::Drone, 7);
  // Slot 1 held id 4 and now holds 9. The load still succeeds and leaves a null pointer there, so
  // the slots keep their positions and DroneID indexes still match; code that reads the list has
  // to allow for null.
  const auto config = Load(WithField(kWaves, "/drones/1", 9));
  EXPECT_EQ(config->drones[1], nullptr);
  const std::vector<engine::ContentError> faults = references.Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].file(), file.string());
  EXPECT_EQ(faults[0].path(), "/drones/1");
  EXPECT_EQ(faults[0].problem(), "no drone has the id 9");
}

TEST_F(WaveContentTest, FaultsNameTheFileAndTheField) {
  // The two paths are std::string because several rows build them from entry; a const char* would
  // point into a temporary that is gone after the initialiser.
  struct Case {
    std::string at;
    std::optional<nlohmann::json> value;
    std::string path;
    const char* problem;
  };
  const std::string entry = "/waves/0/EnemySpawnInfos/0";
  // An empty optional removes the field. Upper limits are tried one step outside, such as 601 for
  // 600 seconds or 51 for 50. Indexes are measured against the lists in the same document: two
  // drones and two waves make 0 to 1 the valid range, so both 2 and -1 are refused.
  const Case cases[] = {
      {"/startDelay", std::nullopt, "/startDelay", "missing field"},
      {"/startDelay", -1, "/startDelay", "must not be negative"},
      {"/startDelay", 601, "/startDelay", "must be at most 600 seconds"},
      {"/subWaveDelayMulti", -0.5, "/subWaveDelayMulti", "must not be negative"},
      {"/subWaveDelayMulti", 101, "/subWaveDelayMulti", "must be at most 100"},
      {"/drones", nlohmann::json::array(), "/drones", "must not be empty"},
      {"/drones/0", "Skimmer", "/drones/0", "expected a whole number"},
      {"/drones", std::vector<int>(101, 4), "/drones", "holds 101 entries, at most 100"},
      {"/waves", nlohmann::json::array(), "/waves", "must not be empty"},
      {"/waves/1", 3, "/waves/1", "expected an object"},
      {"/waves/1/TimeToStart", -2, "/waves/1/TimeToStart", "must not be negative"},
      {"/waves/0/EnemySpawnInfos", nlohmann::json::array(), "/waves/0/EnemySpawnInfos", "must not be empty"},
      {entry + "/StartDelay", -0.1, entry + "/StartDelay", "must not be negative"},
      {entry + "/DelayBetweenDrones", -1, entry + "/DelayBetweenDrones", "must not be negative"},
      {entry + "/DroneID", 2, entry + "/DroneID", "must be an index into drones, 0 to 1, found 2"},
      {entry + "/DroneID", -1, entry + "/DroneID", "must be an index into drones, 0 to 1, found -1"},
      {entry + "/Count", -1, entry + "/Count", "must not be negative"},
      {entry + "/Count", 101, entry + "/Count", "must be at most 100"},
      {entry + "/SetCount", -1, entry + "/SetCount", "must not be negative"},
      {entry + "/SetCount", 51, entry + "/SetCount", "must be at most 50"},
      {entry + "/SetCount", 1.5, entry + "/SetCount", "expected a whole number"},
      {"/LoopWavesFrom", 2, "/LoopWavesFrom", "must be the index of a wave, 0 to 1, found 2"},
      {"/LoopWavesFrom", -1, "/LoopWavesFrom", "must be the index of a wave, 0 to 1, found -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    ExpectContentFault(
        file, WithField(kWaves, c.at, c.value).dump(), [&] { LoadEnemyWaves(file, catalogue, references); },
        c.path, c.problem);
  }
}

}  // namespace
}  // namespace kelvora_test
