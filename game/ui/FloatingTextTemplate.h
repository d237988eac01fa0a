#pragma once

#include <memory>

#include "engine/core/Prefab.h"
#include "game/ui/CustomFloatingText.h"

namespace Kelvora {

// How floating texts look and move (authored by the scene that shows them).
struct FloatingTextStyle {
  float fontSize = 46.0f;
  float width = 420.0f;
  float height = 90.0f;
  float punch = 0.35f;         // extra scale at the peak of the pop
  float punchDuration = 0.2f;  // seconds
  float rise = 110.0f;         // canvas units the label climbs while it fades
  float riseDuration = 0.6f;   // seconds
};

// The floating-text template: a canvas element with a label, and a pop-up sequence (a scale
// punch, then a rise with a fade) whose end returns the copy to the pool.
std::shared_ptr<const engine::Prefab<CustomFloatingText>> MakeFloatingTextTemplate(
    FloatingTextStyle style = {});

}  // namespace Kelvora
