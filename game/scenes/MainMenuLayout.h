#pragma once

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/ui/UiRaycaster.h"
#include "game/scenes/TitleCard.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// Where the main menu's pieces sit, in canvas units (1080 x 1920, y down, rectangles in their
// parent), with its type sizes: the top bar with the deck's name and the balances, the title
// artwork, the tagline, PLAY and the hint under it.
struct MainMenuLayout {
  static constexpr float kWidth = engine::kCanvasWidth;

  // A line of text: where it sits and how large its type is.
  struct Label {
    engine::CanvasRect rect;
    float size;
  };

  // Across the top edge, a rule along its foot; the deck's name on the left, the balances on the
  // right, each `inset` in from the side.
  struct TopBar {
    float height = 150.0f;
    float rule = 4.0f;
    float inset = 48.0f;
    engine::Color face = Ui::kPanel.WithAlpha(0.92f);
    float nameWidth = 420.0f;
    float nameSize = 40.0f;
  };

  // The coin and gem chips share the balances' width, `gap` between them; each shows its icon
  // `iconInset` in from its top left corner and its amount right-aligned.
  struct Balances {
    float width = 520.0f;
    float height = 96.0f;
    float gap = 16.0f;
    float iconInset = 18.0f;
    float amountSize = 48.0f;
  };

  // The title artwork, smaller and higher up than on the loading screen.
  Shell::TitlePlacement title{0.7f, {0.0f, -330.0f}};
  TopBar topBar;
  Balances balances;
  Label tagline{{0.0f, 960.0f, kWidth, 70.0f}, 48.0f};
  engine::CanvasRect play{220.0f, 1240.0f, 640.0f, 190.0f};
  Ui::BlockButtonStyle playStyle{Ui::kAmber, Ui::kAmberShade, Ui::kInk, 96.0f, 18.0f};
  Label hint{{0.0f, 1470.0f, kWidth, 60.0f}, 34.0f};
};

}  // namespace Kelvora
