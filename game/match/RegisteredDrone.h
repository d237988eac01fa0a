#pragma once

#include "engine/core/Component.h"

namespace Kelvora::Drovane::Gameplay {

// What the match's drone registry knows of a drone: it is ticked from the registry's one list and
// its object is destroyed when the registry is cleared. The drones themselves live above the
// match flow and derive from this.
class RegisteredDrone : public engine::Component {
 public:
  // The match ticks every live drone through this once a frame, with the frame's scaled time
  // step (0 while the match is paused).
  virtual void CustomUpdate(float deltaTime) = 0;
};

}  // namespace Kelvora::Drovane::Gameplay
