#pragma once

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// Where the talent page's pieces sit, in canvas units (1080 x 1920, y down, rectangles in their
// parent): the page title, then one card per talent stacked between the top and bottom bars.
// A whole card is its tap target, far above the 150 units a finger needs.
struct TalentsLayout {
  static constexpr float kWidth = engine::kCanvasWidth;

  using Label = Ui::TextSpot;

  Label title{{0.0f, 180.0f, kWidth, 110.0f}, 84.0f};
  Label hint{{60.0f, 290.0f, kWidth - 120.0f, 50.0f}, 34.0f};

  // Card i sits at `firstCardY + i * cardStep`.
  float cardX = 60.0f;
  float firstCardY = 370.0f;
  float cardStep = 430.0f;
  float cardWidth = kWidth - 120.0f;
  float cardHeight = 400.0f;
  engine::Color cardFace = Ui::kPanel.WithAlpha(0.94f);
  engine::Color cardEdge = Ui::kTealDim;
  float edge = 4.0f;

  // Inside a card.
  engine::CanvasRect icon{36.0f, 36.0f, 150.0f, 150.0f};
  // Clear of the price chip: the longest shipped name, "Overcharged Weapons", fits.
  Label name{{220.0f, 30.0f, 500.0f, 64.0f}, 38.0f};
  Label level{{220.0f, 100.0f, 560.0f, 50.0f}, 38.0f};
  Label increment{{220.0f, 160.0f, 560.0f, 56.0f}, 42.0f};
  Label description{{36.0f, 240.0f, 888.0f, 120.0f}, 32.0f};
  // The price chip on the right: the gem icon and the price.
  engine::CanvasRect cost{740.0f, 40.0f, 184.0f, 110.0f};
  engine::CanvasRect costIcon{14.0f, 25.0f, 60.0f, 60.0f};
  Label costAmount{{76.0f, 0.0f, 96.0f, 110.0f}, 48.0f};
  engine::Color validBG = Ui::kTeal;
  engine::Color invalidBG = Ui::kBarTrack;
  engine::Color validText = Ui::kInk;
  engine::Color invalidText = Ui::kMuted;

  // The press of a card that bought a level, and the marker on the page's tab while a level is
  // affordable.
  float punch = 0.06f;
  float punchSeconds = 0.2f;
  engine::CanvasRect marker{0.0f, 14.0f, 34.0f, 34.0f};  // x from the tab's right edge
  engine::Color markerColor = Ui::kAmber;

  // The purchase sounds, kept low under the music's lead.
  const char* successClip = "merge";
  const char* failureClip = "tick";
  float soundVolume = 0.6f;
};

}  // namespace Kelvora
