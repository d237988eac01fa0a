#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

#include "game/content/ContentReferences.h"
#include "game/production/EnemyWavesConfig.h"

namespace Kelvora::Drovane {
class DroneDB;
}  // namespace Kelvora::Drovane

namespace Kelvora::Content {

// Upper bounds, far above the shipped values (given in brackets).
// Any wait of the waves, in seconds (0 to 6); a battle lasts 90.
inline constexpr float kMaxWaveSeconds = 600.0f;
// The factor on the entries' start delays (1).
inline constexpr float kMaxSubWaveDelayMulti = 100.0f;
// Groups of one entry (1 to 2) and drones in one group (1 to 4): a group is made in one frame.
inline constexpr int kMaxWaveGroups = 100;
inline constexpr int kMaxGroupDrones = 50;
// Waves, entries of one wave and drone types (4, 2 and 3).
inline constexpr std::size_t kMaxWaveLength = 100;

// Reads content/waves.json, the enemy's scripted waves:
// {"startDelay": 3, "subWaveDelayMulti": 1, "LoopWavesFrom": 1, "drones": [1, 2],
//  "waves": [{"TimeToStart": 0, "EnemySpawnInfos": [
//    {"StartDelay": 0, "DelayBetweenDrones": 5, "DroneID": 0, "Count": 2, "SetCount": 3}]}]}
// `drones` are drone catalogue ids, each a use of a drone in `references`, and the entries' DroneID
// an index into them. Faults (a missing or mistyped field, an empty list, a negative or too long
// wait, a negative factor, a LoopWavesFrom outside the waves, a DroneID outside the drones, a
// negative count or one above its bound) throw engine::ContentError naming the file and the field.
// The templates are taken from `catalogue`; an id it lacks leaves an empty slot, which the reference
// check reports.
std::shared_ptr<const Drovane::EnemyWavesConfig> LoadEnemyWaves(const std::filesystem::path& file,
                                                                const Drovane::DroneDB& catalogue,
                                                                ContentReferences& references);

}  // namespace Kelvora::Content
