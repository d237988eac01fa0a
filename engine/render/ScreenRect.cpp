#include "engine/render/ScreenRect.h"

namespace engine {

void ScreenRect::Draw(DrawContext& context) {
  if (color.a <= 0.0f) return;
  // Clipped to the canvas so nothing spills into the bars.
  const PixelRect pixels = Intersect(context.canvas.Map(x, y, width, height), context.viewport);
  if (pixels.empty()) return;
  context.backend.FillRect(pixels.x, pixels.y, pixels.width, pixels.height, color);
}

}  // namespace engine
