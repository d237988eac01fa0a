#pragma once

#include <cstdint>

#include "game/meta/RewardRange.h"

namespace Kelvora::Drovane {

// The chest for completing one level: perhaps the next locked module with cards of its own, then
// cards for `UpgradeCardsCount` further modules, `CardsPerModule` x to y (both inclusive) each.
struct ChestRewardConfig {
  bool UnlocksNewModule = false;
  std::int32_t NewModuleUpgradeCards = 0;
  std::int32_t UpgradeCardsCount = 0;
  RewardRange CardsPerModule;

  friend bool operator==(const ChestRewardConfig&, const ChestRewardConfig&) = default;
};

}  // namespace Kelvora::Drovane
