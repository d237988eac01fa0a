#pragma once

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// Where the menu's settings pieces sit, in canvas units (1080 x 1920, y down): the gear and help
// buttons just under the top bar's right end, and the settings card over a dimmed backdrop.
struct SettingsLayout {
  engine::CanvasRect gear{912.0f, 170.0f, 120.0f, 120.0f};
  engine::CanvasRect help{772.0f, 170.0f, 120.0f, 120.0f};
  Ui::BlockButtonStyle roundStyle{Ui::kBarTrack, Ui::kInk, Ui::kTitle, 72.0f, 8.0f};
  // The gear drawn on its button: a wheel, its teeth as a cross of bars, a hole in the middle.
  float wheel = 64.0f;
  float tooth = 22.0f;
  float toothLength = 90.0f;
  float hole = 26.0f;

  engine::Color backdrop = Ui::kSpace.WithAlpha(0.86f);
  engine::CanvasRect card{90.0f, 330.0f, 900.0f, 1280.0f};
  engine::Color cardFace = Ui::kPanel;
  engine::CanvasRect title{0.0f, 50.0f, 900.0f, 110.0f};
  float titleSize = 72.0f;
  // The first row's place; each further one sits `rowStep` lower.
  engine::CanvasRect firstRow{60.0f, 200.0f, 780.0f, 150.0f};
  float rowStep = 180.0f;
  Ui::BlockButtonStyle rowStyle{Ui::kBarTrack, Ui::kInk, Ui::kTitle, 46.0f, 10.0f};
  Ui::BlockButtonStyle closeStyle{Ui::kTeal, Ui::kTitleShadow, Ui::kInk, 60.0f, 14.0f};
};

}  // namespace Kelvora
