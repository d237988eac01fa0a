#pragma once

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// Where the tutorial overlay's pieces sit, in canvas units (1080 x 1920, y down, rectangles in
// their parent): a dimmed backdrop over the whole screen, a card in the middle with the screen's
// title and lines, and under them the close button between previous and next. Type sizes keep
// the lines readable at half size (a 540 x 960 window), and every button is at least 150 units
// high, a thumb's width there.
struct TutorialLayout {
  engine::Color backdrop = Ui::kSpace.WithAlpha(0.86f);
  engine::CanvasRect card{60.0f, 500.0f, 960.0f, 900.0f};
  engine::Color cardFace = Ui::kPanel;
  engine::Color cardEdge = Ui::kTeal;
  float edge = 6.0f;

  engine::CanvasRect title{0.0f, 70.0f, 960.0f, 110.0f};
  float titleSize = 72.0f;
  // The first line's place; each further one sits `lineStep` lower.
  engine::CanvasRect firstLine{30.0f, 240.0f, 900.0f, 80.0f};
  float lineStep = 90.0f;
  float lineSize = 50.0f;

  engine::CanvasRect previous{40.0f, 680.0f, 180.0f, 170.0f};
  engine::CanvasRect close{250.0f, 680.0f, 460.0f, 170.0f};
  engine::CanvasRect next{740.0f, 680.0f, 180.0f, 170.0f};
  Ui::BlockButtonStyle closeStyle{Ui::kTeal, Ui::kTitleShadow, Ui::kInk, 64.0f, 14.0f};
  Ui::BlockButtonStyle navStyle{Ui::kBarTrack, Ui::kInk, Ui::kTitle, 72.0f, 10.0f};
};

}  // namespace Kelvora
