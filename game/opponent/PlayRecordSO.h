#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/SharedTypes.h"

namespace Kelvora::Drovane {

// A recorded game: what one player did in every round of a match, round r at element r - 1 of
// both lists, which the opponent's playback repeats. Plain values only: shapes are named by their
// shape id and drones by their drone id, never by a scene object.

// A position inside a ship's module container, as recorded.
struct RecordPosition {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  bool operator==(const RecordPosition&) const = default;
};

// A shape's place on its ship's grid: x is the row, y the column (the pair Shape::Coords() gives).
struct RecordCoords {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const RecordCoords&) const = default;
};

struct ShapeChangeData {
  std::int32_t ShapeID = 0;
  ShapeChangeType ChangeType = ShapeChangeType::PLACED;
  RecordPosition LocalPosition;
  RecordCoords Coords;
  // The merge level at the change.
  std::int32_t Level = 1;
  std::int32_t MetaLevel = 0;
  // Seconds of game time since the build phase began.
  float Timestamp = 0.0f;
  bool operator==(const ShapeChangeData&) const = default;
};

struct BuildShapeData {
  std::int32_t ShapeID = 0;
  std::int32_t Level = 1;
  float localPositionX = 0.0f;
  float localPositionY = 0.0f;
  bool operator==(const BuildShapeData&) const = default;
};

// The grid at one moment of a build phase. Part of the format; nothing records or replays it.
struct ShapeSnapShot {
  float TimeStamp = 0.0f;
  std::vector<BuildShapeData> ShapeDatas;
  bool operator==(const ShapeSnapShot&) const = default;
};

struct BuildRoundData {
  // In the order they happened.
  std::vector<ShapeChangeData> ShapeChanges;
  std::vector<ShapeSnapShot> ShapeSnapShots;
  bool operator==(const BuildRoundData&) const = default;
};

struct UnitSpawnData {
  std::int32_t DroneID = 0;
  // Drones released at once, as one formation.
  std::int32_t UnitCount = 1;
  std::int32_t UnitLevel = 0;
  // Seconds of game time since the battle phase began.
  float TimeStamp = 0.0f;
  bool operator==(const UnitSpawnData&) const = default;
};

struct BattleRoundData {
  // In the order they were released.
  std::vector<UnitSpawnData> SpawnData;
  bool operator==(const BattleRoundData&) const = default;
};

struct PlayRecordSO {
  std::string RecordName;
  // ISO 8601, UTC.
  std::string RecordCreationTime;
  std::int32_t RecordID = 0;
  // The deck the recorded player brought.
  std::vector<std::int32_t> playerShapesUsed;
  std::vector<BuildRoundData> BuildRoundDatas;
  std::vector<BattleRoundData> BattleRoundDatas;
  bool operator==(const PlayRecordSO&) const = default;
};

}  // namespace Kelvora::Drovane
