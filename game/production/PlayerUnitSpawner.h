#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "game/core/EventSubscription.h"
#include "game/production/ProductionSettings.h"
#include "game/production/SpawnData.h"
#include "game/production/UICardHolder.h"

namespace Kelvora::Drovane {
struct DroneTemplate;
}

namespace Kelvora::Drovane::Gameplay {

class BaseModule;
class DroneShip;
class SpaceShip;

// The player's unit production, one per game scene. The player's unit modules allot drones to
// it at the end of their cycles, up to the population cap of their drone type; the drones wait
// on their type's card in the card row until the card is tapped, which releases them as a
// formation at the player ship's drone spawn point (or, without burstSpawn, one by one through
// a queue). Everything is cleared at each phase change; drones already in the field are left.
class PlayerUnitSpawner : public engine::Component {
 public:
  // The live producer, or null.
  static PlayerUnitSpawner* Instance();

  // Authored.
  std::shared_ptr<const engine::Prefab<UICardHolder>> cardTemplate;
  engine::Ref<engine::GameObject> cardsContainer;
  engine::Ref<engine::GameObject> indicatorContainer;
  // Pooled; flies from the module to the card with the drone's icon.
  std::shared_ptr<const engine::Prefab<engine::ui::Image>> spawnIndicator;
  ProductionSettings settings;

  // Once per formation that releases at least one drone: the template, the count and the level.
  engine::Signal<const DroneTemplate&, int, int> OnUnitSpawns;

  // The match starts: the producer may work again and takes the player's ship.
  void Init();
  // The card of `drone`: shown again when hidden, made when there is none. Null without a drone
  // or a card template.
  UICardHolder* GetFillerForDrone(const DroneTemplate* drone, BaseModule& module);
  // One drone of `drone` from `module`, unless its type is at its cap or no battle runs.
  void AllotNewDrone(const DroneTemplate* drone, BaseModule& module);

  // The cards, in the order they were made.
  const std::vector<SpawnData>& SpawnDatas() const { return spawnDatas_; }
  // Drones of type `id` counted against its cap (0 when none are).
  int DroneCount(int id) const;
  // The cap of type `id` taken at the battle's start; none when no unit module makes it.
  std::optional<int> DronePopCap(int id) const;
  int QueuedCount() const { return static_cast<int>(dronesToSpawn_.size()); }
  const std::vector<engine::Ref<DroneShip>>& SpawnedDrones() const { return spawnedDrones_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Queued {
    const DroneTemplate* drone;
    int level;
  };

  SpawnData* FindSpawnData(const DroneTemplate* drone);
  void AddDrone(const DroneTemplate* drone);
  void FlyIndicator(const DroneTemplate& drone, const BaseModule& module, const UICardHolder& card);
  void SpawnInFormation(const DroneTemplate* drone, int count, int level);
  void SpawnDrone(const DroneTemplate& drone, int level, std::optional<engine::Vec3> position);
  void OnDroneDestroyed(DroneShip& drone);
  void GetDronePopCaps();
  void ResetForBattle(bool keepCards);
  int CapOf(int id) const;
  engine::Vec3 SpawnOrigin() const;

  void HandleCardClicked(const std::any& arg);
  void HandleGameplayPhaseChanged(const std::any& arg);
  void HandleBattleRoundEnded(const std::any& arg);
  void HandleGameOver(const std::any& arg);

  engine::Ref<SpaceShip> ship_;
  std::vector<SpawnData> spawnDatas_;
  std::vector<engine::Ref<DroneShip>> spawnedDrones_;
  std::vector<engine::Connection> droneConnections_;
  std::vector<Queued> dronesToSpawn_;
  std::map<int, int> droneCount_;
  std::map<int, int> dronePopCap_;
  float spawnTimer_ = 0.0f;
  bool isGameOver_ = false;
  bool hasBattleEnded_ = false;
  int maxCountPerBatch_ = 5;

  EventSubscription cardClicked_;
  EventSubscription phaseChanged_;
  EventSubscription roundEnded_;
  EventSubscription gameOver_;
};

}  // namespace Kelvora::Drovane::Gameplay
