/*
 * Paints the full rectangle first and the filled left part over it, so a fill of 0 leaves only the
 * background.
 */
#include "engine/ui/FillBar.h"

namespace engine::ui {

void FillBar::SetFill(float fill) {
  fill_ = Clamp01(fill);
}

void FillBar::DrawGraphic(DrawContext& context) {
  const CanvasRect rect = canvasRect();
  DrawBox(context, rect, sprite, Multiply(backgroundColor, controlTint()));
  DrawBox(context, rect, sprite, drawColor(), fill_);
}

}  // namespace engine::ui
