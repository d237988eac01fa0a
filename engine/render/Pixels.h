#pragma once

namespace engine {

// Size of a render target in output pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A rectangle in output pixels, y down from the top left corner.
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool empty() const { return width <= 0.0f || height <= 0.0f; }
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The overlap of two rectangles; empty (zero size) when they do not overlap.
PixelRect Intersect(const PixelRect& a, const PixelRect& b);

}  // namespace engine
