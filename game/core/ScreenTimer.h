#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace Kelvora::Helper {

// Keeps the display awake while the game runs, and gives the choice back to the system when
// the application quits.
class ScreenTimer final : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::ListenerId quitListener_ = 0;
};

}  // namespace Kelvora::Helper
