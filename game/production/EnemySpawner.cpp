#include "game/production/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneShip.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {

void EnemySpawner::Awake() {
  ship = GetComponent<SpaceShip>();
}

void EnemySpawner::OnEnable() {
  phaseChanged_ = EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                    Callback::Bind(this, &EnemySpawner::HandleGameplayPhaseChanged));
  roundEnded_ = EventSubscription(EventID::EVENT_BATTLE_ROUND_ENDED,
                                  Callback::Bind(this, &EnemySpawner::HandleBattleRoundEnded));
  sceneRequested_ = EventSubscription(EventID::EVENT_LOAD_SCENE_REQUEST,
                                      Callback::Bind(this, &EnemySpawner::HandleLoadSceneRequest));
}

void EnemySpawner::OnDisable() {
  phaseChanged_.Reset();
  roundEnded_.Reset();
  sceneRequested_.Reset();
}

void EnemySpawner::HandleGameplayPhaseChanged(const std::any& arg) {
  const auto* phase = std::any_cast<GameplayPhases>(&arg);
  if (phase == nullptr || *phase != GameplayPhases::Battle) return;
  // A battle that begins without the last round's end having stopped the waves would otherwise
  // play two sets at once.
  StopAllRoutines();
  if (CanPlay()) StartRoutine(SpawnWaves(wavesConfig));
}

void EnemySpawner::HandleBattleRoundEnded(const std::any& arg) {
  if (std::any_cast<int>(&arg) != nullptr) StopAllRoutines();
}

void EnemySpawner::HandleLoadSceneRequest(const std::any& arg) {
  if (std::any_cast<ESceneIndex>(&arg) != nullptr) StopAllRoutines();
}

bool EnemySpawner::CanPlay() const {
  const EnemyWavesConfig* config = wavesConfig.get();
  if (config == nullptr) {
    engine::Log::Error("EnemySpawner has no EnemyWavesConfig");
    return false;
  }
  // Nothing to clamp an index to: the routine would have no wave to wait for or no drone to send.
  if (config->_waves.empty()) engine::Log::Error("EnemyWavesConfig has no waves");
  if (config->drones.empty()) engine::Log::Error("EnemyWavesConfig has no drones");
  return !config->_waves.empty() && !config->drones.empty();
}

// Holds its own share of the config, so a config swapped during a battle plays on to the round's
// end.
engine::Routine EnemySpawner::SpawnWaves(std::shared_ptr<const EnemyWavesConfig> config) {
  co_await engine::WaitSeconds(config->startDelay);
  WaveOrder order(*config);
  for (;;) {
    const Wave& wave = *config->GetWave(order.Next());
    // Every wait lasts at least a frame, so waves of nothing but missing templates cannot spin.
    co_await engine::WaitSeconds(wave.TimeToStart);
    for (const EnemySpawnInfo& entry : wave.EnemySpawnInfos) {
      const int groupSize = std::max(entry.SetCount, 1);
      co_await engine::WaitSeconds(entry.StartDelay * config->subWaveDelayMulti);
      for (int group = 0; group < entry.Count; ++group) {
        const DroneTemplate* drone = config->GetDroneShip(entry.DroneID);
        if (drone == nullptr) {
          engine::Log::Error("Drone template missing at index {} in EnemyWavesConfig.", entry.DroneID);
          continue;
        }
        SpawnInFormation(drone, groupSize);
        co_await engine::WaitSeconds(entry.DelayBetweenDrones);
      }
    }
  }
}

void EnemySpawner::SpawnInFormation(const DroneTemplate* drone, int count) {
  if (const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance())
    droneSize = registry->DroneFormationOffset();
  const SpaceShip* own = ship.get();
  // Without a running match there is no ship to face and nothing would tick the drones.
  const SpaceShip* target = GameplayManager::GetOppShip(FactionType::Enemy);
  if (drone == nullptr || own == nullptr || target == nullptr) {
    engine::Log::Error("Drone or Ship reference is null.");
    return;
  }
  // A ship built without a spawn point sends its drones from its centre.
  const engine::GameObject* point = own->droneSpawnPoint.get();
  const engine::Vec3 origin = point != nullptr ? point->transform().position() : own->transform().position();
  for (int i = 0; i < count; ++i) {
    const float x =
        origin.x - droneSize * static_cast<float>(count - 1) / 2.0f + droneSize * static_cast<float>(i);
    SpawnDrone(*drone, {x, origin.y, origin.z}, *own, *target);
  }
}

void EnemySpawner::SpawnDrone(const DroneTemplate& drone, engine::Vec3 position, const SpaceShip& own,
                              const SpaceShip& target) {
  DroneShip& spawned = drone.SpawnFacing(gameObject().scene(), position, target.transform().position());
  spawned.Init(FactionType::Enemy, 1, position.x - own.transform().position().x);
}

}  // namespace Kelvora::Drovane::Gameplay
