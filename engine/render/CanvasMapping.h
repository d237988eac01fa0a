#pragma once

#include "engine/render/Pixels.h"

namespace engine {

// The portrait reference canvas every screen-space element is laid out in.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

// Where the canvas lands in an output: scaled uniformly to fit, centred, the rest left to bars.
// Output pixel = offset + canvas unit * scale.
struct CanvasMapping {
  float scale = 1.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float canvasWidth = kCanvasWidth;
  float canvasHeight = kCanvasHeight;

  // The canvas area in output pixels.
  PixelRect viewport() const;
  // A canvas rectangle in output pixels. Edges are rounded to whole pixels one by one, so
  // rectangles that share an edge on the canvas share it on screen too (no seams, no overlap).
  PixelRect Map(float x, float y, float width, float height) const;
  // An output pixel position back on the canvas (pointer input).
  float ToCanvasX(float outputX) const { return (outputX - offsetX) / scale; }
  float ToCanvasY(float outputY) const { return (outputY - offsetY) / scale; }
};

// Letterboxes a canvas into an output of `output` pixels. The offsets are whole pixels so the
// viewport's edges are crisp; an empty output gives scale 0.
CanvasMapping ComputeLetterbox(PixelSize output, float canvasWidth = kCanvasWidth,
                               float canvasHeight = kCanvasHeight);

}  // namespace engine
