#pragma once

#include "engine/render/Color.h"
#include "engine/render/Pixels.h"

namespace engine {

// Where a frame is drawn: a window, or nothing at all. Coordinates are output pixels, y down.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Current size of the output; it follows the window as it is resized.
  virtual PixelSize outputSize() const = 0;
  // Starts a frame by filling the whole output with `clear`.
  virtual void BeginFrame(Color clear) = 0;
  // Fills a rectangle, blending by the colour's alpha.
  virtual void FillRect(float x, float y, float width, float height, Color color) = 0;
  // Shows the frame.
  virtual void EndFrame() = 0;
};

}  // namespace engine
