/*
 * Turns finished unit module cycles into player drones in the field. An allotment is counted
 * against its type's cap, then flies as an icon to the type's card and joins the waiting drones
 * when the icon lands; with autoSpawnUnits it goes to the queue instead. A tapped card empties
 * either into a formation at once or into the queue that the frame update drains. The counts in
 * droneCount_ rise at allotment and fall at release or at the drone's destruction, as
 * maxCapOnlyCards decides. Releases need the ship taken in Init.
 */
#include "game/production/PlayerUnitSpawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneShip.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/production/Module_Test.h"
#include "game/ship/SpaceShip.h"
#include "game/ui/FloatingTextManager.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

using Slot = engine::SingletonSlot<PlayerUnitSpawner>;

// The bus handlers' priority.
constexpr int kPriority = 5;
constexpr engine::Color kMaxLimitColour{1.0f, 0.0f, 0.0f, 1.0f};

// Lays the container out at once, so that a position read right after a card was made or shown is
// already its final one.
void RebuildNow(const engine::Ref<engine::GameObject>& container) {
  engine::GameObject* object = container.get();
  if (object == nullptr) return;
  if (auto* rect = object->GetComponent<engine::ui::RectTransform>())
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace

PlayerUnitSpawner* PlayerUnitSpawner::Instance() {
  return Slot::Get();
}

void PlayerUnitSpawner::Awake() {
  if (!Slot::Claim(*this)) {
    engine::Log::Warning("PlayerUnitSpawner: another one is already running; removing this one");
    engine::Destroy(gameObject());
  }
}

void PlayerUnitSpawner::OnDestroy() {
  Slot::Release(*this);
}

void PlayerUnitSpawner::OnEnable() {
  cardClicked_ = EventSubscription(EventID::EVENT_MODULE_CARD_CLICKED,
                                   Callback::Bind(this, &PlayerUnitSpawner::HandleCardClicked), kPriority);
  phaseChanged_ =
      EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                        Callback::Bind(this, &PlayerUnitSpawner::HandleGameplayPhaseChanged), kPriority);
  roundEnded_ =
      EventSubscription(EventID::EVENT_BATTLE_ROUND_ENDED,
                        Callback::Bind(this, &PlayerUnitSpawner::HandleBattleRoundEnded), kPriority);
  gameOver_ = EventSubscription(EventID::EVENT_GAME_OVER,
                                Callback::Bind(this, &PlayerUnitSpawner::HandleGameOver), kPriority);
}

void PlayerUnitSpawner::OnDisable() {
  cardClicked_.Reset();
  phaseChanged_.Reset();
  roundEnded_.Reset();
  gameOver_.Reset();
}

// The only place that clears isGameOver_: after a game over, allotments, landings and the queue
// stay stopped until this runs again.
void PlayerUnitSpawner::Init() {
  isGameOver_ = false;
  ship_ = GameplayManager::GetShip(FactionType::Player);
}

int PlayerUnitSpawner::DroneCount(int id) const {
  const auto found = droneCount_.find(id);
  return found == droneCount_.end() ? 0 : found->second;
}

std::optional<int> PlayerUnitSpawner::DronePopCap(int id) const {
  const auto found = dronePopCap_.find(id);
  if (found == dronePopCap_.end()) return std::nullopt;
  return found->second;
}

int PlayerUnitSpawner::CapOf(int id) const {
  // A type counted without a cap entry (its module came after the battle's start) has none to
  // spare.
  return DronePopCap(id).value_or(0);
}

// The pointer leads into spawnDatas_ and holds only until the vector grows or is cleared, so look
// it up again after a call that may add a card.
SpawnData* PlayerUnitSpawner::FindSpawnData(const DroneTemplate* drone) {
  const auto found = std::find_if(spawnDatas_.begin(), spawnDatas_.end(),
                                  [drone](const SpawnData& data) { return data.Drone == drone; });
  return found == spawnDatas_.end() ? nullptr : &*found;
}

UICardHolder* PlayerUnitSpawner::GetFillerForDrone(const DroneTemplate* drone, BaseModule& module) {
  if (drone == nullptr) return nullptr;
  SpawnData* data = FindSpawnData(drone);
  if (data != nullptr && data->CardHolder) {
    UICardHolder& card = *data->CardHolder;
    if (!card.gameObject().activeSelf()) {
      card.gameObject().SetActive(true);
      RebuildNow(cardsContainer);
    }
    return &card;
  }
  engine::GameObject* container = cardsContainer.get();
  if (cardTemplate == nullptr || container == nullptr) return nullptr;
  UICardHolder& card = cardTemplate->Instantiate(container->transform());
  card.Init(drone->definition.DisplayName, drone->definition.DisplayIcon);
  card.UpdateUI(0.0f, "0");
  if (data != nullptr) {
    // The card was destroyed under the producer: a new one takes its place.
    data->CardHolder = &card;
  } else {
    // The level is fixed by the module that first asks for the card. Other modules of the same
    // drone type add to its count but do not change the level the drones are released at.
    spawnDatas_.push_back(SpawnData{drone, 0, &card, module.MetaLevel()});
  }
  RebuildNow(cardsContainer);
  return &card;
}

// Counts the drone before it is shown, so one whose icon is still flying already takes up a place.
// At a cap of 3, with two waiting and one in flight, a fourth allotment gets only the floating
// text.
void PlayerUnitSpawner::AllotNewDrone(const DroneTemplate* drone, BaseModule& module) {
  if (isGameOver_ || hasBattleEnded_ || drone == nullptr) return;
  const int id = drone->DroneID();
  if (const auto counted = droneCount_.find(id); counted != droneCount_.end()) {
    if (counted->second >= CapOf(id)) {
      if (FloatingTextManager* texts = FloatingTextManager::Instance())
        texts->ShowFloatingText("Max limit reached", module.transform().position(), kMaxLimitColour);
      return;
    }
    ++counted->second;
  } else {
    // The first drone of a type in a battle passes without a cap test.
    droneCount_.emplace(id, 1);
  }
  if (settings.autoSpawnUnits) {
    dronesToSpawn_.push_back({drone, module.MetaLevel()});
    return;
  }
  // A module that activated before the producer was there, or whose card was destroyed, gets
  // one now.
  SpawnData* data = FindSpawnData(drone);
  if (data == nullptr || !data->CardHolder) {
    GetFillerForDrone(drone, module);
    // GetFillerForDrone may have appended to spawnDatas_ and moved its elements, so the earlier
    // pointer cannot be used any more.
    data = FindSpawnData(drone);
  }
  if (data == nullptr || !data->CardHolder) {
    engine::Log::Error("PlayerUnitSpawner: no card for drone {}; the allotment is dropped", id);
    // Gives back the place taken above; otherwise a drone that never reached a card would go on
    // using up the cap.
    --droneCount_[id];
    return;
  }
  UICardHolder& card = *data->CardHolder;
  if (data->SpawnCount == 0) card.UpdateUI(0.0f, "0");
  FlyIndicator(*drone, module, card);
}

// The drone joins its card only when the flight ends. If a part the flight needs is absent,
// AddDrone runs at once, so a missing visual costs no drone.
void PlayerUnitSpawner::FlyIndicator(const DroneTemplate& drone, const BaseModule& module,
                                     const UICardHolder& card) {
  engine::GameObject* container = indicatorContainer.get();
  const engine::Camera* camera = engine::Camera::main(world());
  const auto* target = card.gameObject().GetComponent<engine::ui::RectTransform>();
  if (spawnIndicator == nullptr || container == nullptr || camera == nullptr || target == nullptr) {
    AddDrone(&drone);
    return;
  }
  engine::ObjectPool& pool = engine::ObjectPool::Of(world());
  engine::ui::Image& indicator = pool.Take(*spawnIndicator, {}, 0.0f, &container->transform());
  indicator.sprite = drone.definition.DisplayIcon;
  auto* rect = indicator.gameObject().GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) {
    pool.Return(indicator.gameObject());
    AddDrone(&drone);
    return;
  }
  rect->SetPosition(camera->WorldToCanvasPoint(module.transform().position()));
  RebuildNow(cardsContainer);
  // Moves the pivot: the card's centre, in the indicator's parent's frame.
  const engine::Vec2 from = rect->position();
  const engine::Vec2 to = target->position();
  // The step is measured between the two positions and added to the anchored one: from (100, 200)
  // to (400, 900) is (300, 700), so an anchored (10, 20) becomes (310, 720).
  const engine::Vec2 destination = rect->anchoredPosition + (to - from);
  // Either object may be gone when the flight ends, so both are held as Refs and tested then. The
  // icon returns to the pool even without a producer. The template is a plain pointer and must
  // outlive the flight.
  engine::Ref<PlayerUnitSpawner> self(*this);
  engine::Ref<engine::GameObject> flying(indicator.gameObject());
  const DroneTemplate* type = &drone;
  engine::ui::UiTween::Move(*rect, destination, settings.indicatorMoveDuration)
      .OnComplete([self, flying, type] {
        PlayerUnitSpawner* producer = self.get();
        if (engine::GameObject* object = flying.get())
          engine::ObjectPool::Of(object->world()).Return(*object);
        if (producer != nullptr) producer->AddDrone(type);
      });
}

void PlayerUnitSpawner::AddDrone(const DroneTemplate* drone) {
  if (isGameOver_ || hasBattleEnded_ || drone == nullptr) return;
  const int id = drone->DroneID();
  // The drone was already counted at its allotment, so a count equal to the cap passes: with a cap
  // of 3, the third drone lands while the count is 3.
  if (DroneCount(id) > CapOf(id)) return;
  SpawnData* data = FindSpawnData(drone);
  if (data == nullptr || !data->CardHolder) return;
  ++data->SpawnCount;
  UICardHolder& card = *data->CardHolder;
  card.gameObject().SetActive(true);
  card.UpdateUI(0.0f, fmt::format("{}", data->SpawnCount));
}

// The payload must hold exactly a UICardHolder*, as OnClicked sends it; for another type any_cast
// gives null and the tap is ignored.
void PlayerUnitSpawner::HandleCardClicked(const std::any& arg) {
  const GameplayManager* match = GameplayManager::Instance();
  if (match == nullptr || match->CurrentPhase() != GameplayPhases::Battle) return;
  const auto* card = std::any_cast<UICardHolder*>(&arg);
  if (card == nullptr || *card == nullptr) return;
  const auto found = std::find_if(spawnDatas_.begin(), spawnDatas_.end(),
                                  [card](const SpawnData& data) { return data.CardHolder.get() == *card; });
  if (found == spawnDatas_.end() || found->SpawnCount == 0) return;
  // The copy keeps the waiting count after the entry is set to 0, and it stays usable if a
  // listener of OnUnitSpawns changes spawnDatas_.
  const SpawnData data = *found;
  found->SpawnCount = 0;
  (*card)->UpdateUI(0.0f, "0");
  if (settings.burstSpawn) {
    SpawnInFormation(data.Drone, data.SpawnCount, data.DroneLevel);
  } else {
    for (int i = 0; i < data.SpawnCount; ++i) dronesToSpawn_.push_back({data.Drone, data.DroneLevel});
  }
}

// Releases at most one drone a frame. The timer restarts from 0 and drops the excess: with a
// SpawnDelay of 0.125 and frames of 0.05 s, a drone leaves every third frame, at 0.15 s.
void PlayerUnitSpawner::Update() {
  if (isGameOver_ || settings.burstSpawn) return;
  spawnTimer_ += time().deltaTime();
  if (spawnTimer_ < settings.SpawnDelay) return;
  spawnTimer_ = 0.0f;
  if (dronesToSpawn_.empty()) return;
  const Queued head = dronesToSpawn_.front();
  dronesToSpawn_.erase(dronesToSpawn_.begin());
  if (head.drone != nullptr) SpawnDrone(*head.drone, head.level, std::nullopt);
}

// Dereferences ship_ without a test, so callers must check it first, as SpawnInFormation and
// SpawnDrone do.
engine::Vec3 PlayerUnitSpawner::SpawnOrigin() const {
  const SpaceShip& ship = *ship_;
  // A ship built without a spawn point sends its drones from its centre.
  const engine::GameObject* point = ship.droneSpawnPoint.get();
  return point != nullptr ? point->transform().position() : ship.transform().position();
}

void PlayerUnitSpawner::SpawnInFormation(const DroneTemplate* drone, int count, int level) {
  if (hasBattleEnded_) return;
  if (drone == nullptr || !ship_ || GameplayManager::GetOppShip(FactionType::Player) == nullptr) {
    engine::Log::Error("Drone or Ship reference is null.");
    return;
  }
  maxCountPerBatch_ = drone->definition.MaxDronePerFormation;
  // Rounds up to whole rows: 7 drones at 3 per formation give rows of 3, 3 and 1. Dividing as
  // double turns a formation size of 0 into infinity or NaN, which the test below rejects; an
  // integer division by 0 would be undefined.
  const double rows = std::ceil(static_cast<double>(count) / static_cast<double>(maxCountPerBatch_));
  // Announced only when a drone will come of it; the content keeps formations at one or more.
  if (!std::isfinite(rows) || rows < 1.0) return;
  OnUnitSpawns.Invoke(*drone, count, level);
  const engine::Vec3 origin = SpawnOrigin();
  const float dx = drone->definition.DroneFormationOffset;
  const float dy = drone->definition.DroneFormationOffsetY;
  for (int row = 0; row < static_cast<int>(rows); ++row) {
    const int inRow = std::min(maxCountPerBatch_, count - row * maxCountPerBatch_);
    for (int j = 0; j < inRow; ++j) {
      // Centres the row on the origin whatever its length: with dx 2, three drones stand at -2, 0
      // and 2 from it, and two at -1 and 1.
      const float x =
          origin.x + dx * static_cast<float>(j) - (dx * static_cast<float>(inRow) * 0.5f - dx * 0.5f);
      // Later rows line up behind the first.
      const float y = origin.y - dy * static_cast<float>(row);
      SpawnDrone(*drone, level, engine::Vec3{x, y, origin.z});
    }
  }
}

void PlayerUnitSpawner::SpawnDrone(const DroneTemplate& drone, int level,
                                   std::optional<engine::Vec3> position) {
  const SpaceShip* own = ship_.get();
  const SpaceShip* target = GameplayManager::GetOppShip(FactionType::Player);
  if (own == nullptr || target == nullptr) {
    engine::Log::Error("Drone or Ship reference is null.");
    return;
  }
  const int id = drone.DroneID();
  if (settings.maxCapOnlyCards) {
    // With maxCapOnlyCards a drone gives up its place as it leaves, and OnDroneDestroyed returns
    // early so that the count is not lowered twice. Otherwise the place stays taken until the
    // drone is destroyed.
    if (const auto counted = droneCount_.find(id); counted != droneCount_.end()) --counted->second;
  }
  engine::Vec3 at;
  if (position) {
    at = *position;
  } else {
    const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
    const float range = std::abs(registry != nullptr ? registry->DronSpawnRange() : 0.0f);
    // A range of 3 spreads queued drones up to 3 units to either side along x. Without a registry
    // the range is 0 and they start at the origin itself.
    at = SpawnOrigin() + engine::Vec3{-1.0f, 0.0f, 0.0f} * engine::Random::Shared().Range(-range, range);
  }
  DroneShip& spawned = drone.SpawnFacing(gameObject().scene(), at, target->transform().position());
  spawned.Init(FactionType::Player, level, 0.75f * (at.x - own->transform().position().x));
  spawnedDrones_.emplace_back(spawned);
  droneConnections_.push_back(
      spawned.OnDroneDestroyed.Connect([this](DroneShip& gone) { OnDroneDestroyed(gone); }));
}

void PlayerUnitSpawner::OnDroneDestroyed(DroneShip& drone) {
  if (settings.maxCapOnlyCards) return;
  if (const auto counted = droneCount_.find(drone.DroneID()); counted != droneCount_.end()) --counted->second;
}

// Caps are taken once, at the battle's start. Without a ship the map stays empty, and CapOf then
// gives 0 for each type.
void PlayerUnitSpawner::GetDronePopCaps() {
  dronePopCap_.clear();
  const SpaceShip* ship = ship_.get();
  if (ship == nullptr) return;
  for (const BaseModule* module : engine::Live(ship->Modules())) {
    const auto* unit = dynamic_cast<const Module_Test*>(module);
    if (unit == nullptr) continue;
    const int cap = static_cast<int>(unit->MaxPopLimit.GetValueByLevel(unit->Level(), true));
    const auto [entry, fresh] = dronePopCap_.emplace(unit->ShipID(), cap);
    if (fresh) continue;
    // Two modules of one type with caps 4 and 6 give 10 when aggregated, otherwise 6.
    entry->second = settings.useAggregatedMaxPopCap ? entry->second + cap : std::max(entry->second, cap);
  }
}

// With keepCards the entries stay, along with their cards and waiting counts; the queue, the cap
// counts and the connections go either way. Clearing spawnedDrones_ drops only the references and
// destroys no drone.
void PlayerUnitSpawner::ResetForBattle(bool keepCards) {
  if (!keepCards) {
    for (SpawnData& data : spawnDatas_) {
      data.SpawnCount = 0;
      if (UICardHolder* card = data.CardHolder.get()) {
        card->gameObject().SetActive(false);
        engine::Destroy(card->gameObject());
      }
    }
    spawnDatas_.clear();
  }
  dronesToSpawn_.clear();
  spawnedDrones_.clear();
  droneConnections_.clear();
  droneCount_.clear();
  spawnTimer_ = 0.0f;
}

void PlayerUnitSpawner::HandleGameplayPhaseChanged(const std::any& arg) {
  const auto* phase = std::any_cast<GameplayPhases>(&arg);
  if (phase == nullptr) return;
  switch (*phase) {
    case GameplayPhases::Build:
    case GameplayPhases::GameOver:
      hasBattleEnded_ = false;
      ResetForBattle(false);
      break;
    case GameplayPhases::Battle:
      ResetForBattle(true);
      GetDronePopCaps();
      break;
    default:
      break;
  }
}

void PlayerUnitSpawner::HandleBattleRoundEnded(const std::any& arg) {
  if (std::any_cast<int>(&arg) == nullptr) return;
  // Stops AllotNewDrone and AddDrone until the next Build or GameOver phase, so an icon that lands
  // after the round has ended puts nothing on a card.
  hasBattleEnded_ = true;
  ResetForBattle(false);
}

void PlayerUnitSpawner::HandleGameOver(const std::any& arg) {
  if (std::any_cast<bool>(&arg) == nullptr) return;
  isGameOver_ = true;
  ResetForBattle(false);
}

}  // namespace Kelvora::Drovane::Gameplay
