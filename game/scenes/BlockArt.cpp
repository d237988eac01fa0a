/*
 * Collects coloured rectangles and draws them in list order, so later blocks cover earlier ones.
 */
#include "game/scenes/BlockArt.h"

namespace Kelvora {

// The sides fit between the top and bottom bars, so translucent corners are not drawn twice: size
// 10 and thickness 2 give sides 6 high. Thickness must stay within half of size.
void BlockArt::AddFrame(float x, float y, float size, float thickness, engine::Color color) {
  Add(x, y, size, thickness, color);
  Add(x, y + size - thickness, size, thickness, color);
  Add(x, y + thickness, thickness, size - 2 * thickness, color);
  Add(x + size - thickness, y + thickness, thickness, size - 2 * thickness, color);
}

void BlockArt::DrawGraphic(engine::DrawContext& context) {
  const engine::ui::ElementFrame own = frame();
  const engine::Color tint = drawColor();
  for (const Block& block : blocks) {
    const engine::CanvasRect local{own.rect.x + block.rect.x, own.rect.y + block.rect.y, block.rect.width,
                                   block.rect.height};
    DrawBox(context, own.space.ToCanvas(local), {}, engine::ui::Multiply(block.color, tint));
  }
}

}  // namespace Kelvora
