#pragma once

#include "game/match/RegisteredDrone.h"

namespace Kelvora::Drovane::Gameplay {

// A drone of either side. It registers with the running match (GameplayManager::RegisterDrone)
// when it appears and deregisters before it goes.
class DroneShip : public RegisteredDrone {};

}  // namespace Kelvora::Drovane::Gameplay
