/*
 * Keeps a value inside a range and mirrors it in the anchors of the fill and the handle. A drag
 * becomes a fraction of the slider's canvas width, then a value, and ends in Set, which stores and
 * shows it. One finger at a time owns the slider, until its release or OnDisable.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = std::min(minValue, maxValue);
  maxValue_ = std::max(minValue, maxValue);
  // Puts the old value through the new bounds, so listeners hear of it if it moves: 0.8 in a range
  // of 0 to 0.5 becomes 0.5.
  SetValue(value_);
}

bool Slider::Set(float value) {
  // NaN would pass through clamp and, being unequal to itself, count as a change every time.
  if (std::isnan(value)) value = minValue_;
  value = std::clamp(value, minValue_, maxValue_);
  const bool changed = value != value_;
  value_ = value;
  ShowValue();
  return changed;
}

void Slider::SetValue(float value) {
  if (Set(value)) onValueChanged_.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  Set(value);
}

float Slider::normalizedValue() const {
  const float range = maxValue_ - minValue_;
  return range > 0.0f ? (value_ - minValue_) / range : 0.0f;
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(minValue_ + Clamp01(fraction) * (maxValue_ - minValue_));
}

void Slider::ShowValue() {
  const float fraction = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0.0f;
    fill->anchorMax.x = fraction;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin.x = fraction;
    handle->anchorMax.x = fraction;
  }
}

void Slider::DragTo(Vec2 canvasPosition) {
  const ElementFrame own = RectTransform::FrameOf(gameObject());
  const CanvasRect area = own.space.ToCanvas(own.rect);
  if (area.width <= 0.0f) return;
  SetNormalizedValue((canvasPosition.x - area.x) / area.width);
}

bool Slider::OnPointerDown(const PointerEvent& event) {
  if (!interactable() || finger_ >= 0) return false;
  finger_ = event.finger;
  DragTo(event.position);
  return true;
}

void Slider::OnPointerMove(const PointerEvent& event) {
  if (event.finger == finger_ && interactable()) DragTo(event.position);
}

void Slider::OnPointerUp(const PointerEvent& event) {
  if (event.finger != finger_) return;
  if (interactable()) DragTo(event.position);
  finger_ = -1;
}

}  // namespace engine::ui
