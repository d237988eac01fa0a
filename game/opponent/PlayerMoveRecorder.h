#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "game/core/EventSubscription.h"
#include "game/core/OpponentChoice.h"
#include "game/core/SharedTypes.h"
#include "game/opponent/PlayRecordSO.h"

namespace Kelvora::Drovane {
struct DroneTemplate;
}

namespace Kelvora::Drovane::Gameplay {

class BaseModule;
class PlayerUnitSpawner;
class SpaceShip;

// In record mode, writes down what the player does in a match, the way the opponent's playback
// repeats it: each shape placed, merged into or taken off the player's ship in a build phase, and
// each formation released in a battle, with the seconds of game time since its phase began. Every
// match gets a record of its own with an element for every round played, even a round in which
// nothing happened, so the record covers the whole match. At the end of the match the record is
// written to <data folder>/records/<RecordName>.json and listed in the registry's PlayRecords; a
// match left before its end is dropped. Off (the registry's RecordPlayer unset at its start), it
// listens to nothing and writes nothing.
class PlayerMoveRecorder : public engine::Component {
 public:
  using RecordWriter = std::function<void(const std::filesystem::path&, const PlayRecordSO&)>;

  // Authored.
  engine::Ref<SpaceShip> playerShip;
  engine::Ref<PlayerUnitSpawner> playerUnitSpawner;
  std::string recordNamePrefix = "Record_";
  // Under the data folder.
  std::filesystem::path recordsLocation = kOwnRecordsFolderName;
  // Added to the record's name by whoever asked for the recording (the autoplayer names its games
  // by it); read when the record is written.
  std::string nameSuffix;
  // Writes the finished record; throws std::runtime_error when it cannot. The scene builder hands
  // it the content's record writer.
  RecordWriter writer;

  bool recording() const { return record_; }
  // -1 before the first build phase, then the round being played counted from 0.
  int CurrentRound() const { return currentRound_; }
  // Game time the current phase began at.
  float PhaseStartTimeStamp() const { return static_cast<float>(phaseStartTimeStamp_); }
  // The record being filled; null when record mode was off.
  const PlayRecordSO* Record() const { return playRecordSO_.get(); }
  // The file the record went to; empty until the match has ended.
  const std::filesystem::path& WrittenFile() const { return writtenFile_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnPhaseChanged(const std::any& arg);
  void OnGameOver(const std::any& arg);
  void OnShapeChanged(BaseModule* module, ShapeChangeType change);
  void OnUnitSpawns(const DroneTemplate& drone, int count, int level);
  float TimeSincePhaseStart() const;
  // RecordName, free in `folder`: prefix, time, suffix, and a counter when a record of the same
  // second is there already.
  std::string FreeName(const std::filesystem::path& folder) const;
  void Unsubscribe();

  bool record_ = false;
  bool finished_ = false;
  int currentRound_ = -1;
  // In double, as the clock keeps it, so that a phase late in a long run is timed as finely as the
  // first.
  double phaseStartTimeStamp_ = 0.0;
  // The time the record was made at, as "YYYYMMDDTHHMMSSZ".
  std::string stamp_;
  std::shared_ptr<PlayRecordSO> playRecordSO_;
  std::filesystem::path writtenFile_;
  EventSubscription phaseChanged_;
  EventSubscription gameOver_;
  engine::Connection shapeChanged_;
  engine::Connection unitSpawns_;
};

}  // namespace Kelvora::Drovane::Gameplay
