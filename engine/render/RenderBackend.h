#pragma once

#include <cstdint>
#include <span>

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Pixels.h"

namespace engine {

// Names a texture; 0 is "no texture". The renderer hands out ids and keeps the pixels, so a
// backend can be swapped (the window opening after the world was built) and filled again.
using TextureId = std::uint32_t;

// A corner of a triangle: output pixels, colour, and texture coordinates in [0, 1].
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  Color color;
  float u = 0.0f;
  float v = 0.0f;
};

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
  // Creates or replaces the texture `id` with `image`.
  virtual void UploadTexture(TextureId id, const Image& image) = 0;
  virtual void ReleaseTexture(TextureId id) = 0;
  // Draws the `source` pixels of a texture into `destination`, turned by `rotation` degrees
  // counter-clockwise about the destination's centre, each pixel multiplied by `tint`.
  virtual void DrawTexture(TextureId id, PixelRect source, PixelRect destination, float rotation,
                           Color tint) = 0;
  // Draws triangles, every three vertices one; `id` 0 draws them in their vertex colours.
  virtual void DrawTriangles(TextureId id, std::span<const Vertex> vertices) = 0;
  // Shows the frame.
  virtual void EndFrame() = 0;
};

}  // namespace engine
