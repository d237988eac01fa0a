#pragma once

#include "engine/core/Component.h"

namespace Kelvora::Drovane::Gameplay {

// Until an opponent plays its own build phase, it is ready `delay` seconds (game time) after the
// player: READY then ends the build phase shortly (both ready leave at most two seconds of
// countdown) instead of leaving the player to wait out the countdown. Sits with the match
// controller it watches.
class StandInOpponentReady : public engine::Component {
 public:
  float delay = 1.0f;

  void Update() override;

 private:
  float waited_ = 0.0f;
};

}  // namespace Kelvora::Drovane::Gameplay
