#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/content/ShipContent.h"
#include "game/opponent/PlayRecordSO.h"
#include "game/opponent/PlayerRecordsDB.h"

namespace Kelvora::Drovane {
class DroneDB;
class ShapesDBSO;
}  // namespace Kelvora::Drovane

namespace Kelvora::Content {

// What a record is checked against: the loaded catalogues and the enemy's grid, on which the
// opponent replays it.
struct PlayRecordRules {
  std::set<int> shapeIds;
  std::set<int> droneIds;
  // Merge levels run from 1 to this.
  int MaxShapeMergeLevel = 1;
  // Meta levels run from 0 to this (the entries of the shapes' CardsRequiredForUpgrade).
  int MaxMetaLevel = 0;
  int gridRows = 0;
  int gridColumns = 0;
  // A record with fewer build or battle rounds loads with a warning (the playback ends early);
  // 0 checks nothing.
  int MaxBattleRounds = 0;
};

// The rules of the loaded catalogues: their shape and drone ids, the merge cap `maxShapeLevel`,
// the shapes' meta levels, the grid of `enemyShip` and the rounds of a match.
PlayRecordRules MakePlayRecordRules(const Drovane::ShapesDBSO& shapes, const Drovane::DroneDB& drones,
                                    int maxShapeLevel, const ShipLayout& enemyShip, int maxBattleRounds);

// Longest file stem a catalogue may name.
inline constexpr std::size_t kMaxRecordStemLength = 64;

// One recorded game (a file of content/records/ or of the player's own recordings). Keys are the
// record's field names, vectors objects of x, y(, z), enumerations integers; ShapeSnapShots may
// be left out. A missing, unknown or mistyped field, an unknown shape or drone id, a change type
// outside 0..2, a level outside 1..MaxShapeMergeLevel, a meta level outside 0..MaxMetaLevel, a
// time stamp below 0, not finite or before the one ahead of it in its list, coords outside the
// grid, a UnitCount below 1 or a UnitLevel below 0 throws engine::ContentError naming the file
// and the JSON path.
Drovane::PlayRecordSO LoadPlayRecord(const std::filesystem::path& file, const PlayRecordRules& rules);

// The record's JSON text: keys in field order, 2-space indentation, floats in the shortest form
// that reads back as the same 32-bit value, with a decimal point. LoadPlayRecord reads it back
// equal.
std::string WritePlayRecord(const Drovane::PlayRecordSO& record);

// Replaces `file` with the record's text so that a crash leaves the old file or the new one;
// missing folders are made. Throws std::runtime_error naming the file when it cannot be written.
void SavePlayRecord(const std::filesystem::path& file, const Drovane::PlayRecordSO& record);

// The record catalogue `root`/playrecords.json: DebugPlayerRecord (null or a stem, optional),
// PlayRecords (optional), EasyCollection, MediumCollection and HardCollection, lists of file stems
// ([A-Za-z0-9_-], 1 to 64 characters) of `root`/records/<stem>.json. A stem named twice is one
// shared record. A bad stem, a stem without a file, a bad record or two records with one RecordID
// throw engine::ContentError; an empty collection is logged as a warning.
std::shared_ptr<Drovane::PlayerRecordsDB> LoadPlayRecords(const std::filesystem::path& root,
                                                          const PlayRecordRules& rules);

// Every *.json record in `folder`, in the order of their file names; a file that does not load
// is skipped with an error line naming it. A missing folder holds none.
std::vector<Drovane::PlayRecordSO> LoadOwnRecords(const std::filesystem::path& folder,
                                                  const PlayRecordRules& rules);

}  // namespace Kelvora::Content
