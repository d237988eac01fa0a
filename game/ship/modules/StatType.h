#pragma once

#include <cstdint>

namespace Kelvora::Drovane::Gameplay {

// The ship multiplier a stat module adds its bonus to. Stored in shape data by number.
enum class StatType : std::int32_t { DamageMultiplier = 0, FireRateMultiplier = 1, MoveSpeedMultiplier = 2 };

}  // namespace Kelvora::Drovane::Gameplay
