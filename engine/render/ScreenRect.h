#pragma once

#include "engine/render/Color.h"
#include "engine/render/Drawable.h"

namespace engine {

// A filled rectangle on the reference canvas (1080 x 1920, y down from the top). It ignores
// its object's transform: it is placed by its own fields, which may change at any time.
class ScreenRect final : public Drawable {
 public:
  ScreenRect() = default;
  ScreenRect(float left, float top, float w, float h, Color fill, int order = 0)
      : x(left), y(top), width(w), height(h), color(fill) {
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
