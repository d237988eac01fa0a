#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

// A filled rectangle on the reference canvas (1080 x 1920, y down from the top). It ignores
// its object's transform: it is placed by its own fields, which may change at any time.
// It is drawn while active and enabled; lower sorting orders are drawn first (behind).
class ScreenRect final : public Component {
 public:
  ScreenRect() = default;
  ScreenRect(float x, float y, float width, float height, Color color, int sortingOrder = 0)
      : x(x), y(y), width(width), height(height), color(color), sortingOrder(sortingOrder) {}

  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  Color color;
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
