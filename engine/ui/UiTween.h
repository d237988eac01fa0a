#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class FillBar;
class RectTransform;

// Tweens of interface elements. A newer tween of the same element and property replaces the
// older one. Scaling an element is a plain transform scale tween (Tween::Scale).
class UiTween {
 public:
  // Moves the element's anchored position (canvas units, y down).
  static TweenHandle Move(RectTransform& element, Vec2 to, float duration, Ease ease = Ease::OutQuad);
  // Runs a bar's fill to `to` (0 to 1).
  static TweenHandle Fill(FillBar& bar, float to, float duration, Ease ease = Ease::OutQuad);
};

}  // namespace engine::ui
