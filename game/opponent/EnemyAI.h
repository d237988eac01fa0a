#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "game/core/EventSubscription.h"
#include "game/opponent/PlayRecordSO.h"

class Shape;

namespace Kelvora::Drovane {
struct DroneTemplate;
}  // namespace Kelvora::Drovane

namespace Kelvora::Drovane::Gameplay {

class EnemySpawner;
class SpaceShip;

// Drives the enemy mothership by replaying one recorded game. In every build phase it repeats
// the round's recorded placements, merges and removals on the enemy ship at their recorded times
// (scaled by BotBuildTimeScale, one change per frame) and then tells the match the enemy is
// ready; in every battle it releases the round's recorded drone groups in formation on a
// half-second grid, looping the round's list until the battle ends. The opponent's strength
// comes from the player record's level modifier, which shifts its modules' and drones' levels.
//
// A record shorter than the match (or one with empty rounds) is played as far as it goes: a
// missing build round changes nothing and is ready at once, a missing battle round repeats the
// record's last battle round. Without any record the enemy builds nothing and the scripted
// waves fight for it.
class EnemyAI : public engine::Component {
 public:
  using RecordRef = std::shared_ptr<const PlayRecordSO>;

  // The playback of the loaded game scene, or null.
  static EnemyAI* Instance();

  // What the playback did in the last build phase and the last battle, for the reports of a
  // headless run; each half starts at zero with its phase.
  struct RoundTally {
    int placed = 0;
    int upgraded = 0;
    int removed = 0;
    // Seconds of game time from the build's start to the enemy's ready; below 0 until then.
    float readyAfter = -1.0f;
    int formations = 0;
    int drones = 0;
  };

  // Authored: the scripted waves that fight for the enemy when there is no record to replay;
  // kept disabled otherwise.
  engine::Ref<EnemySpawner> fallbackWaves;

  // At match start: replays the record the opponent choice names, else one drawn for the stored
  // bot tier.
  void Init();
  // At match start, with the record to replay (null: none); Init() ends here after choosing. A
  // record chosen elsewhere (one of the player's own recorded games) comes in the same way.
  void Init(RecordRef record);

  // The replayed record's RecordName; empty without one.
  const std::string& EnemyName() const;
  const RecordRef& Record() const { return recordSO_; }
  // The shapes this playback placed that are still on the enemy ship, in creation order.
  const std::vector<engine::Ref<::Shape>>& Shapes() const { return shapes_; }
  float DroneSpawnRange() const { return droneSpawnRange_; }
  // Drone levels by producing shape id, as cached in this match.
  const std::map<int, int>& DroneMetaLevels() const { return droneMetaLevels_; }
  const RoundTally& Tally() const { return tally_; }

  // The meta level of every enemy module: clamp(1 + CurrentBotLevelMod, 0, highest meta level).
  int EnemyModuleMetaLevel() const;
  // The level of the enemy's drones of `drone`'s type: with m the player's meta level of the
  // producing module, clamp(m + CurrentBotLevelMod, 0, highest meta level), fixed at the first
  // request in the match.
  int GetDroneMetaLevel(const DroneTemplate& drone);
  // Releases `count` drones of `drone` at `level` in rows of its MaxDronePerFormation, centred
  // on the enemy's spawn point, later rows above the first.
  void SpawnInFormation(const DroneTemplate* drone, int count, int level);

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleGameplayPhaseChanged(const std::any& arg);
  void HandleBattleRoundEnded(const std::any& arg);
  // The round's data; null when the record has none (warned once per match).
  const BuildRoundData* BuildRound(const PlayRecordSO* record, int round);
  const BattleRoundData* BattleRound(const PlayRecordSO* record, int round);
  void WarnShortRecord(const PlayRecordSO& record, int round);
  engine::Routine BuildPlayback(RecordRef record, int round);
  engine::Routine BattlePlayback(RecordRef record, int round);
  void ApplyChange(const PlayRecordSO& record, const ShapeChangeData& change, int round);
  void PlaceModule(const PlayRecordSO& record, const ShapeChangeData& change, int round);
  void UpgradeModule(const ShapeChangeData& change);
  void RemoveModule(const ShapeChangeData& change);
  // The first shape of this playback still placed at `coords`; null when there is none.
  ::Shape* FindShape(const RecordCoords& coords);
  // One drone at `at` (without one, beside the spawn point within DroneSpawnRange), facing the
  // player's ship.
  void SpawnDrone(const DroneTemplate& drone, std::optional<engine::Vec3> at, int level);
  void SetFallbackWaves(bool on);

  engine::Ref<SpaceShip> ship_;
  engine::Ref<SpaceShip> playerShip_;
  RecordRef recordSO_;
  float droneSpawnRange_ = 0.0f;
  std::vector<engine::Ref<::Shape>> shapes_;
  std::map<int, int> droneMetaLevels_;
  // Drone types without a producing shape, by drone id: their level rule reads meta level 0.
  std::map<int, int> unkeyedDroneLevels_;
  int maxCountPerBatch_ = 5;
  bool shortRecordWarned_ = false;
  RoundTally tally_;

  EventSubscription phaseChanged_;
  EventSubscription roundEnded_;
};

}  // namespace Kelvora::Drovane::Gameplay
