#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue, shown left to right and set by dragging a finger
// along the slider's rectangle (the finger only has to go down on it). The fill element, if set,
// is stretched from the left edge to the value; the handle element, if set, sits at it.
class Slider final : public Selectable {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Keeps the value inside the new range (a reversed range is put the right way round).
  void SetRange(float minValue, float maxValue);

  float value() const { return value_; }
  // Clamped to the range; onValueChanged runs when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  Signal<float>& onValueChanged() { return onValueChanged_; }

  bool OnPointerDown(const PointerEvent& event) override;
  void OnPointerMove(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  void OnEnable() override { ShowValue(); }
  void OnDisable() override { finger_ = -1; }

 private:
  bool Set(float value);
  void DragTo(Vec2 canvasPosition);
  void ShowValue();

  Signal<float> onValueChanged_;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  int finger_ = -1;
};

}  // namespace engine::ui
