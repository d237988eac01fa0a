/*
 * Builds a PlayRecordSO from the events of one match and hands it to the writer when the game
 * ends. Phase changes drive everything else: they advance currentRound_ and restart the phase
 * clock, and the shape and unit handlers take their list element and timestamp from those two
 * values. A build phase therefore has to be announced before a move can be kept. Start creates the
 * record before it subscribes, and game over closes it, names it, writes it and lists it.
 */
#include "game/opponent/PlayerMoveRecorder.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "game/build/Shape.h"
#include "game/combat/DroneDB.h"
#include "game/core/SOReferenceProvider.h"
#include "game/opponent/PlayerRecordsDB.h"
#include "game/production/PlayerUnitSpawner.h"
#include "game/save/GameDataManager.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/BaseModule.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

// FNV-1a over `text`, cut to 31 bits so that the id is a non-negative int32.
std::int32_t RecordIdOf(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    // Without the cast a negative char would be sign-extended and flip the upper bytes too, so
    // non-ASCII names would get different ids where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // Clearing the top bit makes 0x80000001 come out as 1, so two names can share an id.
  return static_cast<std::int32_t>(hash & 0x7fffffffu);
}

std::tm UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  return utc;
}

// Element `round` of `list`, with empty ones made up to it.
template <class T>
T& RoundElement(std::vector<T>& list, int round) {
  // With one element in the list and round 3, the list grows to four and elements 1 and 2 stay
  // empty. The round must not be negative: the cast would turn -1 into a huge index, which is why
  // callers check currentRound_ first. The returned reference lasts only until the list next
  // grows.
  if (list.size() <= static_cast<std::size_t>(round)) list.resize(static_cast<std::size_t>(round) + 1);
  return list[static_cast<std::size_t>(round)];
}

}  // namespace

void PlayerMoveRecorder::Start() {
  const auto* registry = Helper::SOReferenceProvider::Instance();
  // A missing registry counts as record mode being off; playRecordSO_ then stays null and nothing
  // is subscribed.
  record_ = registry != nullptr && registry->RecordPlayer();
  if (!record_) return;
  currentRound_ = -1;
  // A fresh record for every match, so that no match writes into another's rounds.
  playRecordSO_ = std::make_shared<PlayRecordSO>();
  // Both texts come from this one reading of the clock, so the file name and RecordCreationTime
  // agree to the second.
  const std::tm utc = UtcNow();
  char stamp[32];
  char iso[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", &utc);
  stamp_ = stamp;
  playRecordSO_->RecordCreationTime = iso;
  playRecordSO_->playerShapesUsed = Pelliq::GameDataManager::GetInstance().PlayerData().PlayerDeck;

  phaseChanged_ = EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                    Callback::Bind(this, &PlayerMoveRecorder::OnPhaseChanged));
  gameOver_ =
      EventSubscription(EventID::EVENT_GAME_OVER, Callback::Bind(this, &PlayerMoveRecorder::OnGameOver));
  // A missing ship or spawner costs only its own kind of move; rounds and the other kind are still
  // recorded.
  if (SpaceShip* ship = playerShip.get()) {
    shapeChanged_ = ship->OnShapeChanged.Connect(
        [this](BaseModule* module, ShapeChangeType change) { OnShapeChanged(module, change); });
  } else {
    engine::Log::Error("PlayerMoveRecorder: no player ship assigned; shape changes are not recorded");
  }
  if (PlayerUnitSpawner* spawner = playerUnitSpawner.get()) {
    unitSpawns_ = spawner->OnUnitSpawns.Connect(
        [this](const DroneTemplate& drone, int count, int level) { OnUnitSpawns(drone, count, level); });
  } else {
    engine::Log::Error("PlayerMoveRecorder: no unit production assigned; unit releases are not recorded");
  }
}

void PlayerMoveRecorder::OnDestroy() {
  if (record_ && !finished_) engine::Log::Info("record of an unfinished match dropped");
  Unsubscribe();
}

// Runs at game over and again on destruction. In the first case gameOver_ is reset from inside its
// own callback.
void PlayerMoveRecorder::Unsubscribe() {
  phaseChanged_.Reset();
  gameOver_.Reset();
  shapeChanged_.Reset();
  unitSpawns_.Reset();
}

float PlayerMoveRecorder::TimeSincePhaseStart() const {
  // Subtracts in double and narrows only the difference. A float near 100000 seconds moves in
  // steps of about 0.008, which would blur the timing of moves.
  return static_cast<float>(time().timePrecise() - phaseStartTimeStamp_);
}

void PlayerMoveRecorder::OnPhaseChanged(const std::any& arg) {
  // The pointer form of any_cast gives null for another payload type instead of throwing.
  const auto* phase = std::any_cast<GameplayPhases>(&arg);
  if (phase == nullptr || playRecordSO_ == nullptr) return;
  if (*phase == GameplayPhases::Build) {
    // Only build phases count up: the first takes -1 to 0, and the battle after it keeps 0, so
    // both halves of a round share one index.
    currentRound_ += 1;
    phaseStartTimeStamp_ = time().timePrecise();
    // Made now, not with the round's first move: a round without one still has its element.
    RoundElement(playRecordSO_->BuildRoundDatas, currentRound_);
  } else if (*phase == GameplayPhases::Battle) {
    phaseStartTimeStamp_ = time().timePrecise();
    if (currentRound_ < 0) {
      engine::Log::Error("PlayerMoveRecorder: a battle before the first build phase is not recorded");
      return;
    }
    RoundElement(playRecordSO_->BattleRoundDatas, currentRound_);
  }
}

void PlayerMoveRecorder::OnShapeChanged(BaseModule* module, ShapeChangeType change) {
  if (!record_ || finished_) return;
  if (playRecordSO_ == nullptr) {
    engine::Log::Error("PlayRecordSO is null. Cannot record shape changes.");
    return;
  }
  if (currentRound_ < 0) {
    engine::Log::Error("PlayerMoveRecorder: a shape change before the first build phase is not recorded");
    return;
  }
  if (module == nullptr) return;
  ShapeChangeData data;
  data.ShapeID = module->ShapeID();
  data.ChangeType = change;
  const engine::Vec3 position = module->transform().localPosition();
  data.LocalPosition = {position.x, position.y, position.z};
  // The grid shape's own level is preferred; a module without a Shape gives its own level and
  // leaves Coords at 0, 0.
  if (const Shape* shape = module->GetComponent<Shape>()) {
    data.Coords = {shape->Coords().first, shape->Coords().second};
    data.Level = shape->Level();
  } else {
    data.Level = module->Level();
  }
  data.MetaLevel = module->MetaLevel();
  data.Timestamp = TimeSincePhaseStart();
  RoundElement(playRecordSO_->BuildRoundDatas, currentRound_).ShapeChanges.push_back(data);
}

void PlayerMoveRecorder::OnUnitSpawns(const DroneTemplate& drone, int count, int level) {
  if (!record_ || finished_) return;
  if (playRecordSO_ == nullptr) {
    engine::Log::Error("PlayRecordSO is null. Cannot record player unit spawn.");
    return;
  }
  if (currentRound_ < 0) {
    engine::Log::Error("PlayerMoveRecorder: a unit release before the first build phase is not recorded");
    return;
  }
  // One entry stands for the whole formation: a release of five drones adds one element with
  // UnitCount 5.
  UnitSpawnData data;
  data.DroneID = drone.DroneID();
  data.UnitCount = count;
  data.UnitLevel = level;
  data.TimeStamp = TimeSincePhaseStart();
  RoundElement(playRecordSO_->BattleRoundDatas, currentRound_).SpawnData.push_back(data);
}

std::string PlayerMoveRecorder::FreeName(const std::filesystem::path& folder) const {
  const std::string base = recordNamePrefix + stamp_ + nameSuffix;
  std::string name = base;
  std::error_code error;
  // A taken base name is followed by base-2, then base-3. The error_code overload returns false
  // when the check itself fails, so the loop ends there instead of throwing.
  for (int counter = 2; std::filesystem::exists(folder / (name + ".json"), error); ++counter)
    name = fmt::format("{}-{}", base, counter);
  return name;
}

void PlayerMoveRecorder::OnGameOver(const std::any&) {
  if (!record_ || finished_ || playRecordSO_ == nullptr) return;
  finished_ = true;
  Unsubscribe();
  const std::filesystem::path folder = engine::PersistentDataPath() / recordsLocation;
  // The name has to be set first, since the id is hashed from it and the file is named after it.
  playRecordSO_->RecordName = FreeName(folder);
  playRecordSO_->RecordID = RecordIdOf(playRecordSO_->RecordName);
  const std::filesystem::path file = folder / (playRecordSO_->RecordName + ".json");
  if (writer) {
    try {
      writer(file, *playRecordSO_);
      writtenFile_ = file;
      engine::Log::Info("Recorded the match to {}", file.string());
    } catch (const std::exception& failure) {
      engine::Log::Error("PlayerMoveRecorder: the record could not be written: {}", failure.what());
    }
  } else {
    engine::Log::Error("PlayerMoveRecorder: no record writer assigned; the record stays in memory");
  }
  if (auto* registry = Helper::SOReferenceProvider::Instance()) {
    // The registry gets its own copy, separate from the record this component keeps.
    if (PlayerRecordsDB* records = registry->PlayRecordsDB())
      records->PlayRecords.push_back(std::make_shared<const PlayRecordSO>(*playRecordSO_));
  }
}

}  // namespace Kelvora::Drovane::Gameplay
