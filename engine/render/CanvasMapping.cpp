/*
 * Fits the canvas into an output and converts rectangles to pixels. ComputeLetterbox picks one
 * scale and the offsets, Map applies them, and the viewport is Map over the whole canvas, so its
 * edges round just as those of elements do.
 */
#include "engine/render/CanvasMapping.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const float left = std::max(a.x, b.x);
  const float top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float bottom = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that are apart or merely touch give an empty result, never a negative size.
  if (right <= left || bottom <= top) return PixelRect{left, top, 0.0f, 0.0f};
  return PixelRect{left, top, right - left, bottom - top};
}

PixelRect CanvasMapping::viewport() const {
  return Map(0.0f, 0.0f, canvasWidth, canvasHeight);
}

PixelRect CanvasMapping::Map(float x, float y, float width, float height) const {
  const float left = std::round(offsetX + x * scale);
  const float top = std::round(offsetY + y * scale);
  // The far edge is rounded, not the width. At scale 0.5 and offset 0, neighbours 0 to 5 and 5 to
  // 10 become 0 to 3 and 3 to 5.
  const float right = std::round(offsetX + (x + width) * scale);
  const float bottom = std::round(offsetY + (y + height) * scale);
  return PixelRect{left, top, right - left, bottom - top};
}

CanvasMapping ComputeLetterbox(PixelSize output, float canvasWidth, float canvasHeight) {
  CanvasMapping mapping;
  mapping.canvasWidth = canvasWidth;
  mapping.canvasHeight = canvasHeight;
  if (output.width <= 0 || output.height <= 0 || canvasWidth <= 0.0f || canvasHeight <= 0.0f) {
    mapping.scale = 0.0f;
    return mapping;
  }
  const auto outputWidth = static_cast<float>(output.width);
  const auto outputHeight = static_cast<float>(output.height);
  // The smaller ratio lets both sides fit. A 1920 x 1080 output and the default canvas give
  // 0.5625, a width of 607.5 and a left offset of floor(656.25) = 656.
  mapping.scale = std::min(outputWidth / canvasWidth, outputHeight / canvasHeight);
  mapping.offsetX = std::floor((outputWidth - canvasWidth * mapping.scale) / 2.0f);
  mapping.offsetY = std::floor((outputHeight - canvasHeight * mapping.scale) / 2.0f);
  return mapping;
}

}  // namespace engine
