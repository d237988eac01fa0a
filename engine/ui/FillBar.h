#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A bar filled from the left by a fraction of its rectangle: health, loading, card progress.
// The background covers the whole rectangle, the fill (in the colour) the filled part on top.
class FillBar final : public Graphic {
 public:
  Color backgroundColor{0.0f, 0.0f, 0.0f, 0.5f};
  // Both parts use this sprite of the atlas when it is there, plain rectangles otherwise.
  std::string sprite;

  // Clamped to 0..1.
  float fill() const { return fill_; }
  void SetFill(float fill);

  Color fillColor() const { return color(); }
  void SetFillColor(Color color) { SetColor(color); }

  void DrawGraphic(DrawContext& context) override;

 private:
  float fill_ = 0.0f;
};

}  // namespace engine::ui
