/*
 * Turns recorded games into JSON and back, and loads them in two ways. Reading checks ids, levels,
 * grid coordinates and time order against a PlayRecordRules, which has to be made from the loaded
 * catalogues first. The catalogue path is strict: one bad record throws, and each record is loaded
 * once and shared between the lists that name it. The path for the player's own recordings skips a
 * bad file and goes on. The readers refuse unknown keys, so a key added to a writer must be added
 * to its reader too.
 */
#include "game/content/PlayRecordContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonReader.h"
#include "game/build/ShapesDBSO.h"
#include "game/combat/DroneDB.h"
#include "game/core/ContentFields.h"
#include "game/save/FloatJson.h"

namespace Kelvora::Content {
namespace {

using Drovane::BattleRoundData;
using Drovane::BuildRoundData;
using Drovane::BuildShapeData;
using Drovane::PlayRecordSO;
using Drovane::ShapeChangeData;
using Drovane::ShapeSnapShot;
using Drovane::UnitSpawnData;
using engine::JsonNode;
using Json = SaveSystem::FloatJson;

// The id is checked against the loaded shape catalogue, so a record that uses a shape since
// removed from it no longer loads.
int ReadShapeId(const JsonNode& node, const PlayRecordRules& rules) {
  const int id = node.AsInt();
  if (!rules.shapeIds.contains(id)) node.Fail(fmt::format("unknown shape id {}", id));
  return id;
}

// Seconds since the phase began: finite, not below 0 and not before `previous`, the one ahead of
// it in its list.
float ReadTimeStamp(const JsonNode& node, float previous) {
  const float value = node.AsFloat();
  // Negated so that a NaN is refused here; it would slip through the comparison with the previous
  // stamp.
  if (!(value >= 0.0f)) node.Fail(fmt::format("must not be negative, found {}", value));
  // Equal stamps pass, since several events may share a moment: after 2.5, another 2.5 is accepted
  // and 2.4 is refused.
  if (value < previous)
    node.Fail(fmt::format("must not come before the one ahead of it ({}), found {}", previous, value));
  return value;
}

Drovane::RecordPosition ReadPosition(const JsonNode& node) {
  RejectUnknownFields(node, {"x", "y", "z"});
  return {node.GetFloat("x"), node.GetFloat("y"), node.GetFloat("z")};
}

Drovane::RecordCoords ReadCoords(const JsonNode& node, const PlayRecordRules& rules) {
  RejectUnknownFields(node, {"x", "y"});
  Drovane::RecordCoords coords;
  // x counts rows and y counts columns, both from 0, so with 8 rows the largest x is 7. Swapping
  // the two limits would go unnoticed on a square grid only.
  coords.x = ReadInt(node, "x", 0, rules.gridRows - 1);
  coords.y = ReadInt(node, "y", 0, rules.gridColumns - 1);
  return coords;
}

ShapeChangeData ReadShapeChange(const JsonNode& node, const PlayRecordRules& rules, float previous) {
  RejectUnknownFields(
      node, {"ShapeID", "ChangeType", "LocalPosition", "Coords", "Level", "MetaLevel", "Timestamp"});
  ShapeChangeData change;
  change.ShapeID = ReadShapeId(node["ShapeID"], rules);
  // The range is checked before the cast, because a cast to an enumeration checks nothing by
  // itself.
  change.ChangeType = static_cast<ShapeChangeType>(ReadInt(node, "ChangeType", 0, 2));
  change.LocalPosition = ReadPosition(node["LocalPosition"]);
  change.Coords = ReadCoords(node["Coords"], rules);
  // Merge levels start at 1 but meta levels at 0, so the two lower bounds differ on purpose of the
  // rules' ranges.
  change.Level = ReadInt(node, "Level", 1, rules.MaxShapeMergeLevel);
  change.MetaLevel = ReadInt(node, "MetaLevel", 0, rules.MaxMetaLevel);
  change.Timestamp = ReadTimeStamp(node["Timestamp"], previous);
  return change;
}

// Reads one picture of the placed shapes at a moment. Only the snapshot carries a time; the shapes
// inside it have none, and their order is kept as it stands in the file.
ShapeSnapShot ReadSnapShot(const JsonNode& node, const PlayRecordRules& rules, float previous) {
  RejectUnknownFields(node, {"TimeStamp", "ShapeDatas"});
  ShapeSnapShot snapShot;
  snapShot.TimeStamp = ReadTimeStamp(node["TimeStamp"], previous);
  for (const JsonNode& item : node["ShapeDatas"].Items()) {
    RejectUnknownFields(item, {"ShapeID", "Level", "localPosition"});
    BuildShapeData shape;
    shape.ShapeID = ReadShapeId(item["ShapeID"], rules);
    shape.Level = ReadInt(item, "Level", 1, rules.MaxShapeMergeLevel);
    const JsonNode position = item["localPosition"];
    // A snapshot position has two components, unlike the LocalPosition of a shape change, so a z
    // here is refused as an unknown field.
    RejectUnknownFields(position, {"x", "y"});
    shape.localPositionX = position.GetFloat("x");
    shape.localPositionY = position.GetFloat("y");
    snapShot.ShapeDatas.push_back(shape);
  }
  return snapShot;
}

BuildRoundData ReadBuildRound(const JsonNode& node, const PlayRecordRules& rules) {
  RejectUnknownFields(node, {"ShapeChanges", "ShapeSnapShots"});
  BuildRoundData round;
  // Time restarts with each round, so the first stamp is compared with 0 and not with the end of
  // the round before.
  float previous = 0.0f;
  for (const JsonNode& item : node["ShapeChanges"].Items()) {
    round.ShapeChanges.push_back(ReadShapeChange(item, rules, previous));
    previous = round.ShapeChanges.back().Timestamp;
  }
  // Without this key the list stays empty. BuildRound writes the key even for an empty list, so a
  // record saved again gains it.
  if (node.Has("ShapeSnapShots")) {
    // Snapshots form a time line of their own. Without this reset, a first snapshot at 0 would be
    // refused after a shape change at 12.
    previous = 0.0f;
    for (const JsonNode& item : node["ShapeSnapShots"].Items()) {
      round.ShapeSnapShots.push_back(ReadSnapShot(item, rules, previous));
      previous = round.ShapeSnapShots.back().TimeStamp;
    }
  }
  return round;
}

BattleRoundData ReadBattleRound(const JsonNode& node, const PlayRecordRules& rules) {
  RejectUnknownFields(node, {"SpawnData"});
  BattleRoundData round;
  float previous = 0.0f;
  for (const JsonNode& item : node["SpawnData"].Items()) {
    RejectUnknownFields(item, {"DroneID", "UnitCount", "UnitLevel", "TimeStamp"});
    UnitSpawnData spawn;
    // The node is kept so that an unknown id is reported at the path of DroneID and not at that of
    // the whole spawn entry.
    const JsonNode drone = item["DroneID"];
    spawn.DroneID = drone.AsInt();
    if (!rules.droneIds.contains(spawn.DroneID))
      drone.Fail(fmt::format("unknown drone id {}", spawn.DroneID));
    spawn.UnitCount = ReadIntAtLeast(item, "UnitCount", 1);
    // A unit level may be 0, while a shape's merge level starts at 1. Neither the count nor the
    // level has an upper limit in the rules.
    spawn.UnitLevel = ReadIntAtLeast(item, "UnitLevel", 0);
    spawn.TimeStamp = ReadTimeStamp(item["TimeStamp"], previous);
    previous = spawn.TimeStamp;
    round.SpawnData.push_back(spawn);
  }
  return round;
}

// Writes the three keys that ReadPosition accepts.
Json Position(const Drovane::RecordPosition& position) {
  Json json = Json::object();
  json["x"] = position.x;
  json["y"] = position.y;
  json["z"] = position.z;
  return json;
}

Json Coords(const Drovane::RecordCoords& coords) {
  Json json = Json::object();
  json["x"] = coords.x;
  json["y"] = coords.y;
  return json;
}

Json BuildRound(const BuildRoundData& round) {
  // Made an array explicitly so that a round without changes prints as []; a default-constructed
  // JSON value would print as null.
  Json changes = Json::array();
  for (const ShapeChangeData& change : round.ShapeChanges) {
    Json json = Json::object();
    json["ShapeID"] = change.ShapeID;
    // Stored as its number, the form that ReadShapeChange checks against 0 to 2.
    json["ChangeType"] = static_cast<std::int32_t>(change.ChangeType);
    json["LocalPosition"] = Position(change.LocalPosition);
    json["Coords"] = Coords(change.Coords);
    json["Level"] = change.Level;
    json["MetaLevel"] = change.MetaLevel;
    json["Timestamp"] = change.Timestamp;
    // Moved, because copying a JSON value copies the whole tree below it.
    changes.push_back(std::move(json));
  }
  Json snapShots = Json::array();
  for (const ShapeSnapShot& snapShot : round.ShapeSnapShots) {
    Json shapes = Json::array();
    for (const BuildShapeData& shape : snapShot.ShapeDatas) {
      Json position = Json::object();
      position["x"] = shape.localPositionX;
      position["y"] = shape.localPositionY;
      Json json = Json::object();
      json["ShapeID"] = shape.ShapeID;
      json["Level"] = shape.Level;
      json["localPosition"] = std::move(position);
      shapes.push_back(std::move(json));
    }
    Json json = Json::object();
    json["TimeStamp"] = snapShot.TimeStamp;
    json["ShapeDatas"] = std::move(shapes);
    snapShots.push_back(std::move(json));
  }
  Json json = Json::object();
  json["ShapeChanges"] = std::move(changes);
  json["ShapeSnapShots"] = std::move(snapShots);
  return json;
}

// The counterpart of ReadBattleRound. Spawns are written in list order without sorting, so their
// stamps must already be ascending for the record to load again.
Json BattleRound(const BattleRoundData& round) {
  Json spawns = Json::array();
  for (const UnitSpawnData& spawn : round.SpawnData) {
    Json json = Json::object();
    json["DroneID"] = spawn.DroneID;
    json["UnitCount"] = spawn.UnitCount;
    json["UnitLevel"] = spawn.UnitLevel;
    json["TimeStamp"] = spawn.TimeStamp;
    spawns.push_back(std::move(json));
  }
  Json json = Json::object();
  json["SpawnData"] = std::move(spawns);
  return json;
}

bool IsRecordStem(std::string_view stem) {
  // The stem becomes part of a path. With dots and slashes left out of the accepted characters, a
  // name such as "../x" is refused and the path built from it stays directly in the records
  // folder.
  if (stem.empty() || stem.size() > kMaxRecordStemLength) return false;
  return std::all_of(stem.begin(), stem.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Loads each record once, however many lists name it, and refuses two records with one id.
class RecordCatalogueReader {
 public:
  RecordCatalogueReader(std::filesystem::path folder, const PlayRecordRules& rules)
      : folder_(std::move(folder)), rules_(rules) {}

  // Checks the name, looks it up among the records already loaded, and reads the file only if it
  // is new. Faults in the name or a missing file are reported at the catalogue entry, faults
  // inside the record at the record's own file.
  Drovane::PlayerRecordsDB::Record Read(const JsonNode& entry) {
    const std::string stem = entry.AsString();
    if (!IsRecordStem(stem)) {
      entry.Fail(fmt::format("\"{}\" is not a record name (1 to {} letters, digits, '_' or '-')", stem,
                             kMaxRecordStemLength));
    }
    // Returning here also keeps a repeated stem away from the id check below, where it would clash
    // with itself.
    if (auto found = loaded_.find(stem); found != loaded_.end()) return found->second;
    const std::filesystem::path file = folder_ / (stem + ".json");
    std::error_code error;
    // With the error_code overload, a path that cannot be examined gives false instead of a
    // filesystem exception, so it too is reported as a fault of the entry.
    if (!std::filesystem::is_regular_file(file, error)) entry.Fail("no record file " + file.string());
    auto record = std::make_shared<const PlayRecordSO>(LoadPlayRecord(file, rules_));
    // emplace leaves an existing entry alone and returns it, which gives the message the first
    // owner of the id. If records "a" and "b" both hold id 7 and "a" is read first, "b" is refused
    // and "a" is named.
    if (auto [other, added] = ids_.emplace(record->RecordID, stem); !added) {
      throw engine::ContentError(
          file.string(), "/RecordID",
          fmt::format("the id {} is also the id of record {}", record->RecordID, other->second));
    }
    loaded_.emplace(stem, record);
    return record;
  }

 private:
  std::filesystem::path folder_;
  // Held by reference, so the rules must outlive the reader.
  const PlayRecordRules& rules_;
  // Keyed by file stem, for sharing; the map below is keyed by RecordID and holds the stem that
  // claimed it.
  std::map<std::string, Drovane::PlayerRecordsDB::Record> loaded_;
  std::map<std::int32_t, std::string> ids_;
};

}  // namespace

// Copies the ids and limits out, so the result is a snapshot: a catalogue changed afterwards needs
// new rules.
PlayRecordRules MakePlayRecordRules(const Drovane::ShapesDBSO& shapes, const Drovane::DroneDB& drones,
                                    int maxShapeLevel, const ShipLayout& enemyShip, int maxBattleRounds) {
  PlayRecordRules rules;
  for (const Drovane::ShapeTemplate& shape : shapes.GetAllShapes()) rules.shapeIds.insert(shape.ShapeID());
  for (const Drovane::DroneTemplate& drone : drones.Drones()) rules.droneIds.insert(drone.DroneID());
  rules.MaxShapeMergeLevel = maxShapeLevel;
  rules.MaxMetaLevel = shapes.MaxMetaLevel();
  rules.gridRows = enemyShip.rows;
  rules.gridColumns = enemyShip.columns;
  rules.MaxBattleRounds = maxBattleRounds;
  return rules;
}

// Builds the record in one pass and throws at the first fault, so a caller never receives half a
// record. Too few rounds are not a fault and only cause a warning at the end.
PlayRecordSO LoadPlayRecord(const std::filesystem::path& file, const PlayRecordRules& rules) {
  const nlohmann::json document = engine::LoadJsonFile(file);
  const JsonNode root(document, file.string());
  RejectUnknownFields(root, {"RecordName", "RecordCreationTime", "RecordID", "playerShapesUsed",
                             "BuildRoundDatas", "BattleRoundDatas"});
  PlayRecordSO record;
  record.RecordName = root.GetString("RecordName");
  record.RecordCreationTime = root.GetString("RecordCreationTime");
  record.RecordID = root.GetInt("RecordID");
  for (const JsonNode& item : root["playerShapesUsed"].Items())
    record.playerShapesUsed.push_back(ReadShapeId(item, rules));
  for (const JsonNode& item : root["BuildRoundDatas"].Items())
    record.BuildRoundDatas.push_back(ReadBuildRound(item, rules));
  for (const JsonNode& item : root["BattleRoundDatas"].Items())
    record.BattleRoundDatas.push_back(ReadBattleRound(item, rules));
  // A negative limit is raised to 0 before the cast; as an unsigned number, -1 would be huge and
  // would bring the warning for every record.
  const auto rounds = static_cast<std::size_t>(std::max(rules.MaxBattleRounds, 0));
  // Either list can be the short one: for a match of 5 rounds, 5 build rounds with 4 battle rounds
  // still warn. With a limit of 0 no size is smaller, so nothing is reported.
  if (record.BuildRoundDatas.size() < rounds || record.BattleRoundDatas.size() < rounds) {
    engine::Log::Warning(
        "Play record {} ({}) holds {} build and {} battle rounds, fewer than the {} of a match",
        record.RecordName, file.string(), record.BuildRoundDatas.size(), record.BattleRoundDatas.size(),
        rounds);
  }
  return record;
}

std::string WritePlayRecord(const PlayRecordSO& record) {
  Json json = Json::object();
  json["RecordName"] = record.RecordName;
  json["RecordCreationTime"] = record.RecordCreationTime;
  json["RecordID"] = record.RecordID;
  // The vector of ids converts to a JSON array directly, and an empty one prints as [].
  json["playerShapesUsed"] = record.playerShapesUsed;
  Json builds = Json::array();
  for (const BuildRoundData& round : record.BuildRoundDatas) builds.push_back(BuildRound(round));
  json["BuildRoundDatas"] = std::move(builds);
  Json battles = Json::array();
  for (const BattleRoundData& round : record.BattleRoundDatas) battles.push_back(BattleRound(round));
  json["BattleRoundDatas"] = std::move(battles);
  // A name from code may hold invalid UTF-8; it must not stop the record from being written.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void SavePlayRecord(const std::filesystem::path& file, const PlayRecordSO& record) {
  // Records are content to share and read, not private data.
  const engine::FileWriteResult written =
      engine::AtomicWriteFile(file, WritePlayRecord(record), engine::kDefaultFileMode);
  // The write reports failure through its result, which would be lost unless it were turned into
  // an exception here.
  if (!written) throw std::runtime_error(written.error);
}

std::shared_ptr<Drovane::PlayerRecordsDB> LoadPlayRecords(const std::filesystem::path& root,
                                                          const PlayRecordRules& rules) {
  const std::filesystem::path file = root / "playrecords.json";
  const nlohmann::json document = engine::LoadJsonFile(file);
  const JsonNode catalogue(document, file.string());
  RejectUnknownFields(catalogue, {"DebugPlayerRecord", "PlayRecords", "EasyCollection", "MediumCollection",
                                  "HardCollection"});
  // One reader serves all the lists, so sharing and the check for repeated ids reach across
  // collections and not just within one.
  RecordCatalogueReader reader(root / "records", rules);
  auto records = std::make_shared<Drovane::PlayerRecordsDB>();
  // A key that is absent and a key that is null mean the same: no debug record is read.
  if (catalogue.Has("DebugPlayerRecord") && !catalogue["DebugPlayerRecord"].raw().is_null())
    records->DebugPlayerRecord = reader.Read(catalogue["DebugPlayerRecord"]);
  const auto readList = [&](std::string_view key, std::vector<Drovane::PlayerRecordsDB::Record>& list) {
    for (const JsonNode& entry : catalogue[key].Items()) list.push_back(reader.Read(entry));
  };
  if (catalogue.Has("PlayRecords")) readList("PlayRecords", records->PlayRecords);
  // Pairs each key with the list it fills, so that the three collections get the same reading and
  // the same warning when empty. They are read without a test for presence, unlike PlayRecords.
  const std::pair<std::string_view, std::vector<Drovane::PlayerRecordsDB::Record>*> collections[] = {
      {"EasyCollection", &records->EasyCollection},
      {"MediumCollection", &records->MediumCollection},
      {"HardCollection", &records->HardCollection}};
  for (const auto& [key, list] : collections) {
    readList(key, *list);
    // Refusing it would stop the game while its records are still being made.
    if (list->empty()) engine::Log::Warning("Play records: {} of {} is empty", key, file.string());
  }
  return records;
}

// Gathers the paths first, then sorts and loads them, so loading does not depend on the order in
// which the folder is listed.
std::vector<PlayRecordSO> LoadOwnRecords(const std::filesystem::path& folder, const PlayRecordRules& rules) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error_code forms keep a missing folder from throwing: the iterator starts at its end and
  // the result is empty. An error while advancing ends the listing, and the files found so far are
  // still loaded.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json" && it->is_regular_file(error)) files.push_back(it->path());
  }
  // A directory iterator gives no particular order, so sorting makes the result the same on each
  // run.
  std::sort(files.begin(), files.end());
  std::vector<PlayRecordSO> records;
  for (const std::filesystem::path& file : files) {
    // The try is inside the loop so that one bad recording costs only itself. Only content faults
    // are caught; other exceptions still reach the caller.
    try {
      records.push_back(LoadPlayRecord(file, rules));
    } catch (const engine::ContentError& fault) {
      engine::Log::Error("Skipped the recorded game {}: {}", file.string(), fault.what());
    }
  }
  return records;
}

}  // namespace Kelvora::Content
