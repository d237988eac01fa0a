#pragma once

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// Where the menu's replays pieces sit, in canvas units (1080 x 1920, y down, rectangles in their
// parent): the REPLAYS button just under the top bar's left end, across from the gear, and the
// replays card over a dimmed backdrop, with a page of rows, the pager, a message line and CLOSE.
struct ReplaysLayout {
  engine::CanvasRect button{48.0f, 170.0f, 300.0f, 120.0f};
  Ui::BlockButtonStyle buttonStyle{Ui::kBarTrack, Ui::kInk, Ui::kTitle, 44.0f, 8.0f};

  engine::Color backdrop = Ui::kSpace.WithAlpha(0.86f);
  engine::CanvasRect card{40.0f, 180.0f, 1000.0f, 1520.0f};
  engine::Color cardFace = Ui::kPanel;
  Ui::TextSpot title{{0.0f, 30.0f, 1000.0f, 100.0f}, 72.0f};

  // The rows of a page: the first at `firstRow`, each further one `rowStep` lower.
  int rowsPerPage = 5;
  engine::CanvasRect firstRow{40.0f, 150.0f, 920.0f, 190.0f};
  float rowStep = 210.0f;
  engine::Color rowFace = Ui::kBarTrack;
  // In a row, one under the other: the date and time, the opponent and the result; WATCH on
  // the right.
  Ui::TextSpot when{{30.0f, 12.0f, 560.0f, 56.0f}, 38.0f};
  Ui::TextSpot opponent{{30.0f, 70.0f, 560.0f, 50.0f}, 34.0f};
  Ui::TextSpot result{{30.0f, 124.0f, 560.0f, 52.0f}, 38.0f};
  engine::CanvasRect watch{620.0f, 35.0f, 270.0f, 120.0f};
  Ui::BlockButtonStyle watchStyle{Ui::kAmber, Ui::kAmberShade, Ui::kInk, 46.0f, 10.0f};

  Ui::TextSpot empty{{40.0f, 600.0f, 920.0f, 80.0f}, 32.0f};

  // PREVIOUS, "2 / 10", NEXT.
  engine::CanvasRect pager{40.0f, 1200.0f, 920.0f, 120.0f};
  engine::CanvasRect previous{0.0f, 0.0f, 300.0f, 120.0f};
  Ui::TextSpot page{{300.0f, 0.0f, 320.0f, 120.0f}, 44.0f};
  engine::CanvasRect next{620.0f, 0.0f, 300.0f, 120.0f};
  Ui::BlockButtonStyle pagerStyle{Ui::kBarTrack, Ui::kInk, Ui::kTitle, 40.0f, 10.0f};

  Ui::TextSpot message{{40.0f, 1330.0f, 920.0f, 60.0f}, 30.0f};
  engine::CanvasRect close{190.0f, 1400.0f, 620.0f, 110.0f};
  Ui::BlockButtonStyle closeStyle{Ui::kTeal, Ui::kTitleShadow, Ui::kInk, 56.0f, 14.0f};
};

}  // namespace Kelvora
