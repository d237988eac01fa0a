/*
 * Picks the chest by clamping the level into the list: with three entries, level 7 takes index 2
 * and level -1 index 0.
 */
#include "game/meta/RewardsDB.h"

#include <algorithm>

namespace Kelvora::Drovane {

ChestRewardConfig RewardsDB::ChestForLevel(int level) const {
  if (ChestConfig.empty()) return {};
  const std::size_t last = ChestConfig.size() - 1;
  const std::size_t index = level < 0 ? 0 : std::min(static_cast<std::size_t>(level), last);
  return ChestConfig[index];
}

}  // namespace Kelvora::Drovane
