#pragma once

#include "engine/render/Color.h"
#include "engine/render/Drawable.h"

namespace engine {

// A filled rectangle on the reference canvas (1080 x 1920, y down from the top). It ignores
// its object's transform: it is placed by its own fields, which may change at any time.
class ScreenRect final : public Drawable {
 public:
  ScreenRect() = default;
  ScreenRect(float x, float y, float width, float height, Color color, int order = 0)
      : x(x), y(y), width(width), height(height), color(color) {
    sortingOrder = order;
  }

  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  Color color;

  DrawSpace drawSpace() const override { return DrawSpace::Canvas; }
  void Draw(DrawContext& context) override;
};

}  // namespace engine
