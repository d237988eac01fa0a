#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Kelvora::Drovane {

struct DroneTemplate;

// One entry of a wave: `Count` groups of `SetCount` drones of one type, released as rows.
struct EnemySpawnInfo {
  // Seconds before the first group, multiplied by the config's subWaveDelayMulti.
  float StartDelay = 0.0f;
  // Seconds after each group.
  float DelayBetweenDrones = 0.0f;
  // An index into the config's drones, not a drone catalogue id.
  int DroneID = 0;
  // Groups.
  int Count = 0;
  // Drones per group; below 1 counts as 1.
  int SetCount = 0;
};

struct Wave {
  // Seconds before the wave's first entry.
  float TimeToStart = 0.0f;
  // In play order.
  std::vector<EnemySpawnInfo> EnemySpawnInfos;
};

// The authored waves an EnemySpawner plays in every battle (content/waves.json).
class EnemyWavesConfig {
 public:
  // The wave play continues at after the last one.
  int LoopWavesFrom = 0;
  // Seconds before the first wave of a battle.
  float startDelay = 0.0f;
  // Applied to every entry's StartDelay.
  float subWaveDelayMulti = 1.0f;
  // The drone types the entries refer to by index; an entry may be empty. The templates belong
  // to the drone catalogue, which outlives the config.
  std::vector<const DroneTemplate*> drones;
  // In play order.
  std::vector<Wave> _waves;

  int GetWaveCount() const { return static_cast<int>(_waves.size()); }
  // The wave at `index` clamped into the list; null when there is none.
  const Wave* GetWave(int index) const {
    return _waves.empty() ? nullptr : &_waves[Clamp(index, _waves.size())];
  }
  // The template at `index` clamped into the list; null when the list or its slot is empty.
  const DroneTemplate* GetDroneShip(int index) const {
    return drones.empty() ? nullptr : drones[Clamp(index, drones.size())];
  }

 private:
  static std::size_t Clamp(int index, std::size_t size) {
    return static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(size) - 1));
  }
};

}  // namespace Kelvora::Drovane
