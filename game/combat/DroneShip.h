#pragma once

#include "engine/core/Component.h"

namespace Kelvora::Drovane::Gameplay {

// A drone of either side. It registers with the running match (GameplayManager::RegisterDrone)
// when it appears and deregisters before it goes.
class DroneShip : public engine::Component {
 public:
  // The match ticks every live drone through this once a frame, with the frame's scaled time
  // step (0 while the match is paused).
  virtual void CustomUpdate(float deltaTime) = 0;
};

}  // namespace Kelvora::Drovane::Gameplay
