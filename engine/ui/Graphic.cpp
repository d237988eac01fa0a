/*
 * Draws sprites, textures and plain rectangles for interface elements. DrawBox trims a rectangle
 * to its filled fraction, DrawTexturePart takes explicit source pixels; both map canvas units to
 * output pixels and pass the result to DrawClipped, which cuts it to the viewport and calls the
 * backend.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Renderer.h"

namespace engine::ui {
namespace {

// Cuts the source like the destination where the destination leaves the canvas.
void DrawClipped(DrawContext& context, PixelRect destination, TextureId texture, PixelRect source,
                 Color color) {
  const PixelRect shown = Intersect(destination, context.viewport);
  if (shown.empty()) return;
  // Texture 0 means a plain rectangle, and the source is then ignored.
  if (texture == 0) {
    context.backend.FillRect(shown.x, shown.y, shown.width, shown.height, color);
    return;
  }
  // Source pixels per destination pixel. A source 50 wide on a destination 100 wide gives 0.5, so
  // losing 20 pixels on the left moves the source start by 10. Both callers turn away empty
  // destinations before this division.
  const float perPixelX = source.width / destination.width;
  const float perPixelY = source.height / destination.height;
  const PixelRect cut{source.x + (shown.x - destination.x) * perPixelX,
                      source.y + (shown.y - destination.y) * perPixelY, shown.width * perPixelX,
                      shown.height * perPixelY};
  context.backend.DrawTexture(texture, cut, shown, 0.0f, color);
}

}  // namespace

CanvasRect Graphic::canvasRect() const {
  const ElementFrame own = frame();
  return own.space.ToCanvas(own.rect);
}

void Graphic::DrawBox(DrawContext& context, const CanvasRect& rect, std::string_view sprite, Color color,
                      float fraction, bool fromRight) {
  fraction = Clamp01(fraction);
  if (color.a <= 0.0f || fraction <= 0.0f) return;
  CanvasRect part = rect;
  part.width = rect.width * fraction;
  // With x 10, width 200 and fraction 0.25 the part is 50 wide and starts at 160.
  if (fromRight) part.x = rect.x + rect.width - part.width;
  const PixelRect destination = context.canvas.Map(part.x, part.y, part.width, part.height);
  if (destination.empty()) return;

  const Sprite* picture = sprite.empty() ? nullptr : context.renderer.atlas().Find(sprite);
  if (picture == nullptr) {
    DrawClipped(context, destination, 0, PixelRect{}, color);
    return;
  }
  // The sprite is cut like the rectangle.
  PixelRect source = picture->source;
  // Cutting the sprite by the same fraction keeps its scale, so a growing fill uncovers the
  // picture instead of stretching it.
  source.width *= fraction;
  if (fromRight) source.x = picture->source.x + picture->source.width - source.width;
  DrawClipped(context, destination, picture->texture, source, color);
}

void Graphic::DrawTexturePart(DrawContext& context, const CanvasRect& rect, TextureId texture,
                              PixelRect source, Color color) {
  if (texture == 0 || color.a <= 0.0f) return;
  const PixelRect destination = context.canvas.Map(rect.x, rect.y, rect.width, rect.height);
  if (destination.empty()) return;
  DrawClipped(context, destination, texture, source, color);
}

}  // namespace engine::ui
