#pragma once

#include "engine/core/Component.h"

namespace Kelvora {

// Sets the application's target frame rate when created.
class FPSSetter : public engine::Component {
 public:
  int DesiredFPS = 60;

  void Awake() override;
};

}  // namespace Kelvora
