#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace Kelvora::Helper {

// Keeps the display awake while the game runs, and gives the choice back to the system when
// the application quits.
class ScreenTimer final : public engine::Component {
 public:
  void Start() override;

 private:
  // From Start for as long as the timer lives.
  engine::Connection quitting_;
};

}  // namespace Kelvora::Helper
