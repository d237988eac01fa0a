#pragma once

#include <cstdint>

namespace Kelvora::Drovane {

// Two bounds of a reward draw, as authored: `x` the minimum, `y` the bound (exclusive or
// inclusive, as the field that holds the pair says).
struct RewardRange {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const RewardRange&, const RewardRange&) = default;
};

}  // namespace Kelvora::Drovane
