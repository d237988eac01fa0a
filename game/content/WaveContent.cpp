/*
 * Turns the wave script into an EnemyWavesConfig with bounded numbers and checked indices.
 * LoadEnemyWaves reads the drone list first, because its length limits the DroneID of the entries
 * that ReadWave and ReadEntry build, and the waves before LoopWavesFrom, which their number
 * limits. Drone ids are looked up in the catalogue and recorded as uses along the way.
 */
#include "game/content/WaveContent.h"

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonReader.h"
#include "game/combat/DroneDB.h"
#include "game/core/ContentFields.h"

namespace Kelvora::Content {
namespace {

using engine::JsonNode;

// `maximum` is inclusive: under kMaxWaveLength 100 entries pass and 101 fail. The result is never
// empty, so the index checks that depend on a list's length have at least index 0 to allow.
std::vector<JsonNode> ReadList(const JsonNode& node, std::size_t maximum) {
  std::vector<JsonNode> items = node.Items();
  if (items.empty()) node.Fail("must not be empty");
  if (items.size() > maximum) node.Fail(fmt::format("holds {} entries, at most {}", items.size(), maximum));
  return items;
}

float ReadBounded(const JsonNode& node, std::string_view key, float maximum, std::string_view unit) {
  const float value = node.GetFloat(key);
  // Negated so that NaN, for which `>=` is false, is refused too; a plain `value < 0` would let it
  // through.
  if (!(value >= 0.0f)) node[key].Fail(fmt::format("must not be negative, found {}", value));
  if (value > maximum) node[key].Fail(fmt::format("must be at most {}{}, found {}", maximum, unit, value));
  return value;
}

float ReadSeconds(const JsonNode& node, std::string_view key) {
  return ReadBounded(node, key, kMaxWaveSeconds, " seconds");
}

// Zero passes, so an entry may have no groups, or groups without drones.
int ReadCount(const JsonNode& node, std::string_view key, int maximum) {
  const int value = node.GetInt(key);
  if (value < 0) node[key].Fail(fmt::format("must not be negative, found {}", value));
  if (value > maximum) node[key].Fail(fmt::format("must be at most {}, found {}", maximum, value));
  return value;
}

// Without the catalogue's error line for a missing id: the reference check reports it, with the
// file and the field.
const Drovane::DroneTemplate* FindDrone(const Drovane::DroneDB& catalogue, int id) {
  for (const Drovane::DroneTemplate& drone : catalogue.Drones()) {
    // The first match wins. The address is that of the catalogue's element, so the catalogue has
    // to outlive the config.
    if (drone.DroneID() == id) return &drone;
  }
  return nullptr;
}

Drovane::EnemySpawnInfo ReadEntry(const JsonNode& node, int droneCount) {
  ExpectObject(node);
  Drovane::EnemySpawnInfo entry;
  entry.StartDelay = ReadSeconds(node, "StartDelay");
  entry.DelayBetweenDrones = ReadSeconds(node, "DelayBetweenDrones");
  entry.DroneID = node.GetInt("DroneID");
  // DroneID is a position in the file's own list, not a catalogue id: with "drones": [1, 2], a
  // DroneID of 0 means catalogue id 1, and 2 is refused.
  if (entry.DroneID < 0 || entry.DroneID >= droneCount) {
    node["DroneID"].Fail(
        fmt::format("must be an index into drones, 0 to {}, found {}", droneCount - 1, entry.DroneID));
  }
  entry.Count = ReadCount(node, "Count", kMaxWaveGroups);
  entry.SetCount = ReadCount(node, "SetCount", kMaxGroupDrones);
  return entry;
}

Drovane::Wave ReadWave(const JsonNode& node, int droneCount) {
  ExpectObject(node);
  Drovane::Wave wave;
  wave.TimeToStart = ReadSeconds(node, "TimeToStart");
  for (const JsonNode& item : ReadList(node["EnemySpawnInfos"], kMaxWaveLength))
    wave.EnemySpawnInfos.push_back(ReadEntry(item, droneCount));
  return wave;
}

}  // namespace

std::shared_ptr<const Drovane::EnemyWavesConfig> LoadEnemyWaves(const std::filesystem::path& file,
                                                                const Drovane::DroneDB& catalogue,
                                                                ContentReferences& references) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  ExpectObject(root);
  auto config = std::make_shared<Drovane::EnemyWavesConfig>();
  config->startDelay = ReadSeconds(root, "startDelay");
  config->subWaveDelayMulti = ReadBounded(root, "subWaveDelayMulti", kMaxSubWaveDelayMulti, "");
  for (const JsonNode& item : ReadList(root["drones"], kMaxWaveLength)) {
    references.Use(ContentKind::Drone, item);
    // An id the catalogue lacks pushes null instead of being skipped, which keeps the positions:
    // in [1, 9, 2] without a drone 9, DroneID 2 still means id 2.
    config->drones.push_back(FindDrone(catalogue, item.AsInt()));
  }
  // ReadList has capped the list at kMaxWaveLength, so the cast to int loses nothing.
  const int droneCount = static_cast<int>(config->drones.size());
  for (const JsonNode& item : ReadList(root["waves"], kMaxWaveLength))
    config->_waves.push_back(ReadWave(item, droneCount));
  config->LoopWavesFrom = root.GetInt("LoopWavesFrom");
  // Needs the waves already in `config`. With four waves, 0 to 3 pass.
  if (config->LoopWavesFrom < 0 || config->LoopWavesFrom >= config->GetWaveCount()) {
    root["LoopWavesFrom"].Fail(fmt::format("must be the index of a wave, 0 to {}, found {}",
                                           config->GetWaveCount() - 1, config->LoopWavesFrom));
  }
  return config;
}

}  // namespace Kelvora::Content
