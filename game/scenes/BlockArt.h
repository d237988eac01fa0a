#pragma once

#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace Kelvora {

// Flat rectangles drawn as one interface graphic, the blocky look of the title artwork. Each
// block has its own colour, multiplied by the graphic's, so a fade of the graphic fades them all;
// blocks are placed from the element's top left corner in its own units, so they scale with it.
// Artwork only: it never catches a finger.
class BlockArt final : public engine::ui::Graphic {
 public:
  struct Block {
    engine::CanvasRect rect;
    engine::Color color;
  };

  std::vector<Block> blocks;

  BlockArt() { raycastTarget = false; }

  void Add(float x, float y, float width, float height, engine::Color color) {
    blocks.push_back({{x, y, width, height}, color});
  }
  // A square outline of `thickness` inside the square of `size` at (x, y).
  void AddFrame(float x, float y, float size, float thickness, engine::Color color);

  void DrawGraphic(engine::DrawContext& context) override;
};

}  // namespace Kelvora
