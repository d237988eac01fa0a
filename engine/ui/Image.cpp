/*
 * Draws the sprite whole, or only its fillAmount_ part from the chosen side when the type is
 * FilledHorizontal.
 */
#include "engine/ui/Image.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
  fillAmount_ = Clamp01(amount);
}

void Image::DrawGraphic(DrawContext& context) {
  const bool filled = type == ImageType::FilledHorizontal;
  DrawBox(context, canvasRect(), sprite, drawColor(), filled ? fillAmount_ : 1.0f,
          filled && fillOrigin == FillOrigin::Right);
}

}  // namespace engine::ui
