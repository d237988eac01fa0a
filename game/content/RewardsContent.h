#pragma once

#include <filesystem>
#include <memory>

#include "game/meta/RewardsDB.h"

namespace Kelvora::Content {

// The most gems or experience a match pays, and the most cards or picks a chest holds; far above
// what the game is made for.
inline constexpr int kMaxMatchReward = 100000;
inline constexpr int kMaxChestCards = 1000;
// Chests authored per level; the last serves every level past the list.
inline constexpr int kMaxChestConfigs = 1000;

// {"WinConfig": {"Gems": [8, 13], "XP": [45, 61]}, "LoseConfig": {...},
//  "OnlyRewardCardUnlocked": true,
//  "ChestConfig": [{"UnlocksNewModule": true, "NewModuleUpgradeCards": 1, "UpgradeCardsCount": 2,
//                   "CardsPerModule": [1, 2]}, ...]}
// Gems and XP run from the first number inclusive to the second exclusive, CardsPerModule both
// inclusive. Faults (a missing or unknown field, a pair that is not [x, y] with 0 <= x <= y, a
// count below 0, values beyond the limits above, an empty ChestConfig) throw ContentError.
std::shared_ptr<Drovane::RewardsDB> LoadRewards(const std::filesystem::path& file);

}  // namespace Kelvora::Content
