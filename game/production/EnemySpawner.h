#pragma once

#include <algorithm>
#include <any>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "game/core/EventSubscription.h"
#include "game/production/EnemyWavesConfig.h"

namespace Kelvora::Drovane::Gameplay {

class SpaceShip;

// Gives the enemy side drones from authored waves instead of a recorded player: sits on a
// mothership's object and, in every battle, plays its config's waves from the first, each
// entry's groups released as centred rows at the ship's drone spawn point, looping on from
// LoopWavesFrom until the round ends.
class EnemySpawner : public engine::Component {
 public:
  // The order the waves are played in: 0 to the last, then on from LoopWavesFrom to the last,
  // again and again. A LoopWavesFrom outside the list loops from the wave nearest to it.
  class WaveOrder {
   public:
    explicit WaveOrder(const EnemyWavesConfig& config) : config_(config) {}
    // The index of the next wave to play.
    int Next() {
      const int count = config_.GetWaveCount();
      if (index_ >= count) index_ = std::clamp(config_.LoopWavesFrom, 0, std::max(count - 1, 0));
      return index_++;
    }

   private:
    const EnemyWavesConfig& config_;
    int index_ = 0;
  };

  // Authored.
  std::shared_ptr<const EnemyWavesConfig> wavesConfig;
  // The mothership on the same object, found when the spawner wakes.
  engine::Ref<SpaceShip> ship;
  // The row spacing, taken from the registry's DroneFormationOffset at each release.
  float droneSize = 0.2f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleGameplayPhaseChanged(const std::any& arg);
  void HandleBattleRoundEnded(const std::any& arg);
  void HandleLoadSceneRequest(const std::any& arg);
  // Whether the config has waves and drones to play; logs what it lacks.
  bool CanPlay() const;
  engine::Routine SpawnWaves(std::shared_ptr<const EnemyWavesConfig> config);
  void SpawnInFormation(const DroneTemplate* drone, int count);
  // One drone of `drone` at `position`, facing `target`, its offset taken across from `own`.
  void SpawnDrone(const DroneTemplate& drone, engine::Vec3 position, const SpaceShip& own,
                  const SpaceShip& target);

  EventSubscription phaseChanged_;
  EventSubscription roundEnded_;
  EventSubscription sceneRequested_;
};

}  // namespace Kelvora::Drovane::Gameplay
