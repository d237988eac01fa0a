#pragma once

#include "game/meta/RewardRange.h"

namespace Kelvora::Drovane {

// What a match pays at its end on one outcome. Both draws run from x inclusive to y exclusive
// (x when the two are equal).
struct RewardConfig {
  RewardRange Gems;
  RewardRange XP;

  friend bool operator==(const RewardConfig&, const RewardConfig&) = default;
};

}  // namespace Kelvora::Drovane
