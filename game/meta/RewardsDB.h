#pragma once

#include <cstddef>
#include <vector>

#include "game/meta/ChestRewardConfig.h"
#include "game/meta/RewardConfig.h"

namespace Kelvora::Drovane {

// The reward tables of a match's end (content/rewards.json), reached through the configuration
// registry.
class RewardsDB {
 public:
  RewardConfig WinConfig;
  RewardConfig LoseConfig;
  // When true, only unlocked modules receive upgrade cards.
  bool OnlyRewardCardUnlocked = true;
  // Index i: the chest for completing level i; levels past the end take the last entry. The
  // loader refuses an empty list.
  std::vector<ChestRewardConfig> ChestConfig;

  const RewardConfig& ConfigFor(bool won) const { return won ? WinConfig : LoseConfig; }
  // The chest for completing `level`; a default chest (nothing in it) when the list is empty.
  ChestRewardConfig ChestForLevel(int level) const;
};

}  // namespace Kelvora::Drovane
