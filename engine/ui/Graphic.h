#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Tintable.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Into 0..1; not-a-number reads as 0.
constexpr float Clamp01(float value) {
  return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
}

// Channel by channel.
constexpr Color Multiply(Color a, Color b) {
  return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Something an interface canvas draws: image, text, fill bar. It is drawn by the canvas above it
// (parents behind children) in its element's rectangle, and, as a raycast target, it is what
// the pointer hits. Controls darken it through a tint of their own, so its colour stays what
// the game set.
class Graphic : public Component, public Tintable {
 public:
  bool raycastTarget = true;

  Color color() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }
  // Multiplies the colour when drawn; white leaves it as it is.
  Color controlTint() const { return controlTint_; }
  void SetControlTint(Color tint) { controlTint_ = tint; }
  Color drawColor() const { return Multiply(color_, controlTint_); }

  ElementFrame frame() const { return RectTransform::FrameOf(gameObject()); }
  CanvasRect canvasRect() const;
  // Whether the pointer at `canvasPoint` hits it.
  virtual bool Raycast(Vec2 canvasPoint) const { return canvasRect().Contains(canvasPoint); }

  virtual void DrawGraphic(DrawContext& context) = 0;

 protected:
  // Draws `fraction` (0..1) of a canvas rectangle, cut from the left or the right edge, with the
  // named sprite of the atlas or, without one, as a plain rectangle. Clipped to the canvas.
  static void DrawBox(DrawContext& context, const CanvasRect& rect, std::string_view sprite, Color color,
                      float fraction = 1.0f, bool fromRight = false);
  // Draws the `source` pixels of a texture into a canvas rectangle, clipped to the canvas.
  static void DrawTexturePart(DrawContext& context, const CanvasRect& rect, TextureId texture,
                              PixelRect source, Color color);

 private:
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  Color controlTint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
