/*
 * Plays a recorded game back as the enemy. Init takes the record and resets the match state; phase
 * events then start one routine at a time, for building or for fighting. Build steps go through
 * ApplyChange to place, merge or remove shapes, and shapes_ links them, since later changes find
 * their shape in it by grid coordinates. Battle steps go through SpawnInFormation to SpawnDrone.
 * Init has to run before the first phase event, as it fetches the record and both ships that the
 * routines work with.
 */
#include "game/opponent/EnemyAI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/build/Shape.h"
#include "game/build/ShapesDBSO.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneShip.h"
#include "game/core/EventController.h"
#include "game/core/OpponentChoice.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/opponent/PlayerRecordsDB.h"
#include "game/production/EnemySpawner.h"
#include "game/save/GameDataManager.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

// The battle playback checks its list on this grid of game time.
constexpr float kBattleCheckDelay = 0.5f;
constexpr int kEventPriority = 5;

Helper::SOReferenceProvider* Registry() {
  return Helper::SOReferenceProvider::Instance();
}

const SaveSystem::UserDataBlob& PlayerRecord() {
  return Pelliq::GameDataManager::GetInstance().PlayerData();
}

// Without a shape catalogue the highest level is 0, so ClampMeta then turns any level into 0.
int MaxMetaLevel() {
  const Helper::SOReferenceProvider* registry = Registry();
  const ShapesDBSO* shapes = registry != nullptr ? registry->ShapesDB() : nullptr;
  return shapes != nullptr ? shapes->MaxMetaLevel() : 0;
}

// Takes a long long so that callers can add a level and a modifier without int overflow before the
// clamp. With a highest level of 10, -2 gives 0 and 14 gives 10.
int ClampMeta(long long level) {
  return static_cast<int>(std::clamp<long long>(level, 0, MaxMetaLevel()));
}

std::string Position(const RecordCoords& coords) {
  return fmt::format("({}, {})", coords.x, coords.y);
}

using Slot = engine::SingletonSlot<EnemyAI>;

}  // namespace

EnemyAI* EnemyAI::Instance() {
  return Slot::Get();
}

void EnemyAI::Awake() {
  Slot::Claim(*this);
}

void EnemyAI::OnDestroy() {
  Slot::Release(*this);
}

// The subscriptions last while the component is enabled; a phase change that happens while it is
// disabled starts no playback.
void EnemyAI::OnEnable() {
  phaseChanged_ =
      EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                        Callback::Bind(this, &EnemyAI::HandleGameplayPhaseChanged), kEventPriority);
  roundEnded_ = EventSubscription(EventID::EVENT_BATTLE_ROUND_ENDED,
                                  Callback::Bind(this, &EnemyAI::HandleBattleRoundEnded), kEventPriority);
}

void EnemyAI::OnDisable() {
  phaseChanged_.Reset();
  roundEnded_.Reset();
}

void EnemyAI::Init() {
  const Helper::SOReferenceProvider* registry = Registry();
  // Until a catalogue is loaded the registry's slot is empty: no record, like empty collections.
  const PlayerRecordsDB* records = registry != nullptr ? registry->PlayRecordsDB() : nullptr;
  RecordRef chosen;
  if (records != nullptr) {
    const std::string& named = OpponentChoice::Current().RecordName;
    if (!named.empty()) {
      chosen = records->FindByName(named);
      if (chosen == nullptr) engine::Log::Error("Opponent record {} not found; drawing one by tier", named);
    }
    // Also reached when the named record was not found, so a wrong name still gives an opponent if
    // the tier has a record.
    if (chosen == nullptr) chosen = records->GetRandomRecordByTier(PlayerRecord().CurrentBotTier);
  }
  Init(std::move(chosen));
}

void EnemyAI::Init(RecordRef record) {
  // Goes first: a routine left from the previous match would otherwise go on with its old record
  // and add shapes to the list cleared below.
  StopAllRoutines();
  recordSO_ = std::move(record);
  shapes_.clear();
  // Cached levels contain the previous match's modifier and player levels, so they must not
  // survive into this one.
  droneMetaLevels_.clear();
  unkeyedDroneLevels_.clear();
  maxCountPerBatch_ = 5;
  shortRecordWarned_ = false;
  // Both ships are looked up once per match. If the enemy ship is missing here, later placements
  // and formations log an error and do nothing.
  ship_ = GameplayManager::GetShip(FactionType::Enemy);
  playerShip_ = GameplayManager::GetShip(FactionType::Player);
  const Helper::SOReferenceProvider* registry = Registry();
  droneSpawnRange_ = registry != nullptr ? registry->DronSpawnRange() : 0.0f;

  const SaveSystem::UserDataBlob& player = PlayerRecord();
  if (recordSO_ != nullptr) {
    engine::Log::Info("Opponent replays {} ({}, modifier {})", recordSO_->RecordName,
                      ProgressionTierName(player.CurrentBotTier), player.CurrentBotLevelMod);
  } else {
    engine::Log::Info("Opponent has no recorded game to replay; the scripted waves fight for it");
  }
  // Either the record or the scripted waves fight, not both.
  SetFallbackWaves(recordSO_ == nullptr);
}

void EnemyAI::SetFallbackWaves(bool on) {
  if (EnemySpawner* waves = fallbackWaves.get()) waves->SetEnabled(on);
}

const std::string& EnemyAI::EnemyName() const {
  // The function returns a reference, so the empty name needs storage that outlives the call.
  static const std::string kNone;
  return recordSO_ != nullptr ? recordSO_->RecordName : kNone;
}

void EnemyAI::HandleGameplayPhaseChanged(const std::any& arg) {
  const auto* phase = std::any_cast<GameplayPhases>(&arg);
  if (phase == nullptr) return;
  // Runs for any phase, not just the two below, so leaving build or battle ends its playback and
  // two routines never run side by side.
  StopAllRoutines();
  const GameplayManager* match = GameplayManager::Instance();
  // Without a match the round is 0, which no record has, so the lookups below treat it as a
  // missing round.
  const int round = match != nullptr ? match->CurrentRound() : 0;
  if (*phase == GameplayPhases::Build) {
    tally_.placed = tally_.upgraded = tally_.removed = 0;
    tally_.readyAfter = -1.0f;
    StartRoutine(BuildPlayback(recordSO_, round));
  } else if (*phase == GameplayPhases::Battle) {
    tally_.formations = tally_.drones = 0;
    StartRoutine(BattlePlayback(recordSO_, round));
  }
}

void EnemyAI::HandleBattleRoundEnded(const std::any& arg) {
  // The argument only has to hold an int; its value is not used.
  if (std::any_cast<int>(&arg) != nullptr) StopAllRoutines();
}

void EnemyAI::WarnShortRecord(const PlayRecordSO& record, int round) {
  // The flag is shared by build and battle rounds and reset by Init, so a long match does not
  // repeat the warning each phase.
  if (shortRecordWarned_) return;
  shortRecordWarned_ = true;
  engine::Log::Warning("Record {} has no round {}; the opponent plays on from what it has", record.RecordName,
                       round);
}

const BuildRoundData* EnemyAI::BuildRound(const PlayRecordSO* record, int round) {
  if (record == nullptr) return nullptr;
  // Rounds count from 1 and the list from 0: round 1 reads entry 0, and in a record of 3 rounds,
  // round 3 reads entry 2 while round 4 is missing.
  if (round >= 1 && static_cast<std::size_t>(round) <= record->BuildRoundDatas.size())
    return &record->BuildRoundDatas[static_cast<std::size_t>(round - 1)];
  WarnShortRecord(*record, round);
  return nullptr;
}

// Unlike BuildRound, falls back to the last recorded battle: with 3 recorded rounds, round 5
// fights with the data of round 3.
const BattleRoundData* EnemyAI::BattleRound(const PlayRecordSO* record, int round) {
  if (record == nullptr) return nullptr;
  const std::vector<BattleRoundData>& rounds = record->BattleRoundDatas;
  if (round >= 1 && static_cast<std::size_t>(round) <= rounds.size())
    return &rounds[static_cast<std::size_t>(round - 1)];
  WarnShortRecord(*record, round);
  // Tie-break rounds beyond the record keep the opponent fighting with its last battle.
  return rounds.empty() ? nullptr : &rounds.back();
}

// Holds its own share of the record, so a record swapped during a round plays on to its end.
engine::Routine EnemyAI::BuildPlayback(RecordRef record, int round) {
  // Points into the record, which the routine's own share keeps alive across the waits below.
  const BuildRoundData* data = BuildRound(record.get(), round);
  const std::vector<ShapeChangeData>* changes = data != nullptr ? &data->ShapeChanges : nullptr;
  const std::size_t count = changes != nullptr ? changes->size() : 0;
  const Helper::SOReferenceProvider* registry = Registry();
  const float timescale = registry != nullptr ? registry->BotBuildTimeScale() : 1.0f;
  std::size_t step = 0;
  float timer = 0.0f;
  const double start = time().timePrecise();
  for (;;) {
    // Scales the clock, not the recorded times: at a timescale of 2, a change recorded at 10
    // seconds is applied about 5 seconds into the build.
    timer += time().deltaTime() * timescale;
    co_await engine::EndOfFrame();
    // Applies at most one change per resumption, so two changes with the same Timestamp land on
    // successive frames, in recorded order. A later entry waits for those before it, even if its
    // own time has passed.
    if (step < count && timer >= (*changes)[step].Timestamp) {
      ApplyChange(*record, (*changes)[step], round);
      ++step;
    }
    // A round without changes (or missing) is done at its first resumption.
    if (step >= count) {
      // Measured on the unscaled game clock, so it is the time the build really took and not the
      // recorded time.
      tally_.readyAfter = static_cast<float>(time().timePrecise() - start);
      // Looked up at the end rather than held across the waits, as the match may be gone by then.
      if (GameplayManager* match = GameplayManager::Instance()) match->SetEnemyReady();
      co_return;
    }
  }
}

engine::Routine EnemyAI::BattlePlayback(RecordRef record, int round) {
  const BattleRoundData* data = BattleRound(record.get(), round);
  // Nothing recorded: nothing is released until the routine is stopped.
  if (data == nullptr || data->SpawnData.empty()) co_return;
  const std::vector<UnitSpawnData>& entries = data->SpawnData;
  std::size_t step = 0;
  float timer = 0.0f;
  const float delay = kBattleCheckDelay;
  for (;;) {
    co_await engine::WaitSeconds(delay);
    // Adds the nominal delay, not the time that really passed, so the timer stays on exact
    // half-second steps.
    timer += delay;
    const UnitSpawnData& entry = entries[step];
    // An entry stamped 0.7 goes out at the 1.0 check. Each check releases one entry at most, so
    // two with equal stamps leave half a second apart.
    if (timer < entry.TimeStamp) continue;
    const Helper::SOReferenceProvider* registry = Registry();
    const DroneDB* drones = registry != nullptr ? registry->DronesDB() : nullptr;
    const DroneTemplate* drone = drones != nullptr ? drones->GetDroneByID(entry.DroneID) : nullptr;
    // An unknown drone is passed on as null; SpawnInFormation logs it and the playback moves to
    // the next entry.
    SpawnInFormation(drone, entry.UnitCount, drone != nullptr ? GetDroneMetaLevel(*drone) : 0);
    // After the last entry the list restarts with the timer at zero, so the first entry's
    // TimeStamp is counted again from this moment.
    if (++step >= entries.size()) {
      step = 0;
      timer = 0.0f;
    }
  }
}

// Counts the change before trying it, so the tally includes changes that are then refused, such as
// a placement that does not fit.
void EnemyAI::ApplyChange(const PlayRecordSO& record, const ShapeChangeData& change, int round) {
  switch (change.ChangeType) {
    case ShapeChangeType::PLACED:
      ++tally_.placed;
      PlaceModule(record, change, round);
      return;
    case ShapeChangeType::UPGRADED:
      ++tally_.upgraded;
      UpgradeModule(change);
      return;
    case ShapeChangeType::REMOVED:
      ++tally_.removed;
      RemoveModule(change);
      return;
  }
  // Each case returns, so this is reached only by a value outside the enum.
  engine::Log::Error("Unknown shape change type: {}", static_cast<int>(change.ChangeType));
}

int EnemyAI::EnemyModuleMetaLevel() const {
  // The recorded player's own meta level does not count: every enemy module starts from 1.
  constexpr long long kPlayerMetaLevel = 1;
  // With a highest level of 10, a modifier of 2 gives 3 and a modifier of -4 gives 0.
  return ClampMeta(kPlayerMetaLevel + PlayerRecord().CurrentBotLevelMod);
}

void EnemyAI::PlaceModule(const PlayRecordSO& record, const ShapeChangeData& change, int round) {
  const Helper::SOReferenceProvider* registry = Registry();
  const ShapesDBSO* catalogue = registry != nullptr ? registry->ShapesDB() : nullptr;
  const ShapeTemplate* shape = catalogue != nullptr ? catalogue->GetShape(change.ShapeID) : nullptr;
  if (shape == nullptr) {
    engine::Log::Error("Shape to place not found in the catalogue: {}", change.ShapeID);
    return;
  }
  SpaceShip* ship = ship_.get();
  if (ship == nullptr) {
    engine::Log::Error("Enemy ship missing; shape {} not placed", change.ShapeID);
    return;
  }
  engine::GameObject* container = ship->ModulesContainer();
  ::Shape& copy =
      shape->prefab.Instantiate(container != nullptr ? container->transform() : ship->transform());
  // The recorded position is local to the parent chosen above, so the copy has to be under that
  // parent before it is set.
  copy.transform().SetLocalPosition({change.LocalPosition.x, change.LocalPosition.y, change.LocalPosition.z});
  copy.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (engine::GameObject* visual = copy.VisualContainer())
    visual->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  // Two separate levels: the meta level comes from the opponent's modifier, while the level given
  // to Init is the one recorded for this placement.
  copy.SetMetaLevel(EnemyModuleMetaLevel());
  copy.Init(FactionType::Enemy, change.Level);
  // A merge destroys the copy and raises the shape already listed; only a shape that ended up
  // placed is kept, so no lookup can find a shape that is gone or lies off the grid.
  if (copy.PlaceShapeOnShip(ship) != nullptr) return;
  // Reached only when nothing was merged, so the copy still exists and can be asked.
  if (copy.IsPlaced()) {
    shapes_.emplace_back(copy);
    return;
  }
  engine::Log::Warning("Record {} round {}: shape {} recorded at {} does not fit on the enemy ship; skipped",
                       record.RecordName, round, change.ShapeID, Position(change.Coords));
  // The copy was created before the fit was known; left alone, it would stay under the ship
  // without a grid place.
  engine::Destroy(copy.gameObject());
}

::Shape* EnemyAI::FindShape(const RecordCoords& coords) {
  // Drops entries whose shape has been destroyed, which is what lets the loop below dereference
  // each one unchecked.
  std::erase_if(shapes_, [](const engine::Ref<::Shape>& shape) { return shape.get() == nullptr; });
  for (const engine::Ref<::Shape>& shape : shapes_) {
    if (shape->IsPlaced() && shape->Coords() == std::pair<int, int>{coords.x, coords.y}) return shape.get();
  }
  return nullptr;
}

void EnemyAI::UpgradeModule(const ShapeChangeData& change) {
  ::Shape* shape = FindShape(change.Coords);
  if (shape == nullptr) {
    engine::Log::Error("Shape to upgrade not found at position: {}", Position(change.Coords));
    return;
  }
  const Helper::SOReferenceProvider* registry = Registry();
  // 0 stands for no limit: without a registry the merge goes ahead whatever the shape's level.
  const int maxLevel = registry != nullptr ? registry->MaxShapeMergeLevel() : 0;
  if (maxLevel > 0 && shape->Level() >= maxLevel) {
    engine::Log::Error("Shape to upgrade at position: {} is at the highest level already",
                       Position(change.Coords));
    return;
  }
  shape->UpdateLevel(1);
}

void EnemyAI::RemoveModule(const ShapeChangeData& change) {
  ::Shape* shape = FindShape(change.Coords);
  if (shape == nullptr) {
    engine::Log::Error("Shape to remove not found at position: {}", Position(change.Coords));
    return;
  }
  // The entry is found by comparing live pointers, so it must leave the list before the shape is
  // destroyed.
  std::erase_if(shapes_, [shape](const engine::Ref<::Shape>& listed) { return listed.get() == shape; });
  shape->RemoveShape();
  engine::Destroy(shape->gameObject());
}

int EnemyAI::GetDroneMetaLevel(const DroneTemplate& drone) {
  const std::optional<int>& shapeId = drone.definition.ShapeID;
  // Shape ids and drone ids may share numbers. With one map, drone 7 without a shape could be
  // given the level cached for shape 7.
  std::map<int, int>& cache = shapeId.has_value() ? droneMetaLevels_ : unkeyedDroneLevels_;
  const int key = shapeId.value_or(drone.DroneID());
  if (const auto cached = cache.find(key); cached != cache.end()) return cached->second;
  // Stays 0 when the player's record has no entry for the shape. With m = 4 and a modifier of -2
  // the result is 2; with m = 0 it is 0.
  long long m = 0;
  if (shapeId.has_value()) {
    const auto& metaLevels = PlayerRecord().ModuleMetaLevel;
    if (const auto found = metaLevels.find(*shapeId); found != metaLevels.end()) m = found->second;
  } else {
    engine::Log::Error("Drone {} has no producing shape; its enemy level reads meta level 0",
                       drone.DroneID());
  }
  // The modifier shifts the player's own level: counting that level twice (m + clamp(m + mod))
  // would make every upgrade of a unit module strengthen the opponent's drones of its type twice
  // as much as the player's, so that progress lost matches.
  const long long level = ClampMeta(m + PlayerRecord().CurrentBotLevelMod);
  const int result = static_cast<int>(std::clamp<long long>(level, 0, std::numeric_limits<int>::max()));
  cache.emplace(key, result);
  return result;
}

void EnemyAI::SpawnInFormation(const DroneTemplate* drone, int count, int level) {
  const SpaceShip* ship = ship_.get();
  if (drone == nullptr || ship == nullptr) {
    engine::Log::Error("Drone or Ship reference is null.");
    return;
  }
  maxCountPerBatch_ = drone->definition.MaxDronePerFormation;
  // 12 drones at 5 per row give ceil(2.4) = 3 rows, of 5, 5 and 2.
  const double rows = std::ceil(static_cast<double>(count) / static_cast<double>(maxCountPerBatch_));
  // Dividing as doubles turns a row size of 0 into infinity or NaN, caught here, where an integer
  // division would be undefined. A count of 0 gives no rows and leaves the tally unchanged.
  if (!std::isfinite(rows) || rows < 1.0) return;
  // A ship built without a spawn point sends its drones from its centre.
  const engine::GameObject* point = ship->droneSpawnPoint.get();
  const engine::Vec3 origin = point != nullptr ? point->transform().position() : ship->transform().position();
  const float dx = drone->definition.DroneFormationOffset;
  const float dy = drone->definition.DroneFormationOffsetY;
  ++tally_.formations;
  tally_.drones += count;
  for (int row = 0; row < static_cast<int>(rows); ++row) {
    // The last row takes what is left, so the rows add up to count.
    const int inRow = std::min(maxCountPerBatch_, count - row * maxCountPerBatch_);
    for (int j = 0; j < inRow; ++j) {
      // Centres each row by its own length. With dx = 2 and 3 drones the shift is 3 - 1 = 2,
      // giving offsets -2, 0 and 2; a last row of 2 drones stands at -1 and 1.
      const float x =
          origin.x + dx * static_cast<float>(j) - (dx * static_cast<float>(inRow) * 0.5f - dx * 0.5f);
      // The enemy's rows grow upward, away from the player.
      const float y = origin.y + dy * static_cast<float>(row);
      SpawnDrone(*drone, engine::Vec3{x, y, origin.z}, level);
    }
  }
}

void EnemyAI::SpawnDrone(const DroneTemplate& drone, std::optional<engine::Vec3> at, int level) {
  const SpaceShip* ship = ship_.get();
  if (ship == nullptr) {
    engine::Log::Error("Drone or Ship reference is null.");
    return;
  }
  engine::Vec3 position;
  if (at.has_value()) {
    position = *at;
  } else {
    const engine::GameObject* point = ship->droneSpawnPoint.get();
    const engine::Vec3 origin =
        point != nullptr ? point->transform().position() : ship->transform().position();
    // The absolute value keeps the lower bound below the upper one even if the range is set
    // negative.
    const float range = std::abs(droneSpawnRange_);
    // The spread is along x alone; the drone keeps the height and depth of the spawn point.
    position = origin + engine::Vec3{-1.0f, 0.0f, 0.0f} * engine::Random::Shared().Range(-range, range);
  }
  // Without a player ship there is nothing to face, so the drone is instantiated at the position
  // without an aim.
  const SpaceShip* target = playerShip_.get();
  DroneShip& spawned = target != nullptr
                           ? drone.SpawnFacing(gameObject().scene(), position, target->transform().position())
                           : drone.prefab.Instantiate(gameObject().scene(), position);
  // The last argument is the drone's sideways distance from the ship's centre, not from the spawn
  // point: a drone at x = 5 with the ship at x = 2 gets 3.
  spawned.Init(FactionType::Enemy, level, position.x - ship->transform().position().x);
}

}  // namespace Kelvora::Drovane::Gameplay
