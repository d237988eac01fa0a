/*
 * Turns interface animations into float tweens whose callbacks reach the element through a Ref
 * tested at each step, so one that is gone is skipped.
 */
#include "engine/ui/UiTween.h"

#include "engine/ui/FillBar.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

TweenHandle UiTween::Move(RectTransform& element, Vec2 to, float duration, Ease ease) {
  const Vec2 from = element.anchoredPosition;
  // Tweens a progress value from 0 to 1 so both axes share it: from (0, 10) to (100, 30), t = 0.5
  // gives (50, 20).
  return Tween::Float(
      element, 0.0f, 1.0f, duration,
      [target = Ref<RectTransform>(element), from, to](float t) {
        if (target) target->anchoredPosition = from + (to - from) * t;
      },
      ease, "anchoredPosition");
}

TweenHandle UiTween::Fill(FillBar& bar, float to, float duration, Ease ease) {
  return Tween::Float(
      bar, bar.fill(), to, duration,
      [target = Ref<FillBar>(bar)](float value) {
        if (target) target->SetFill(value);
      },
      ease, "fill");
}

}  // namespace engine::ui
