#pragma once

#include <cstdint>

namespace Kelvora::Drovane::Gameplay {

// A bombarder never changes target; the other two behave alike and differ only by their authored
// values and shooting behaviour.
enum class DroneTypes : std::int32_t { BOMBARDER = 0, SKIRMISH = 1, GUNNER = 2 };

}  // namespace Kelvora::Drovane::Gameplay
