#pragma once

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/ui/UiRaycaster.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// Where the deck page's pieces sit, in canvas units (1080 x 1920, y down, rectangles in their
// parent), between the menu's top bar (150 high) and bottom bar (200 high): the deck row on top,
// the collection's attack and support groups under it, and the information panel, which covers
// the collection only so that the deck row stays in reach while it is up.
struct DeckPageLayout {
  static constexpr float kWidth = engine::kCanvasWidth;

  using Label = Ui::TextSpot;

  // A card: 166 x 210, six to a row with 12 between them and at either side (wider than the
  // 150 units a finger needs).
  struct Card {
    float width = 166.0f;
    float height = 210.0f;
    float gap = 12.0f;
    int columns = 6;
    float headerHeight = 66.0f;
    float nameSize = 24.0f;
    engine::CanvasRect glyph{20.0f, 74.0f, 64.0f, 64.0f};
    engine::CanvasRect drone{96.0f, 80.0f, 52.0f, 52.0f};
    Label level{{0.0f, 142.0f, 166.0f, 30.0f}, 26.0f};
    engine::CanvasRect bar{10.0f, 176.0f, 146.0f, 26.0f};
    float progressSize = 22.0f;
    engine::CanvasRect arrow{126.0f, 4.0f, 36.0f, 36.0f};
    float arrowSize = 24.0f;
    float lockedSize = 28.0f;
    engine::Color face = Ui::kPanel;
    engine::Color locked = Ui::kInk.WithAlpha(0.82f);
  };
  Card card;

  Label deckTitle{{12.0f, 162.0f, kWidth - 24.0f, 44.0f}, 36.0f};
  float deckTop = 212.0f;
  Label attackTitle{{12.0f, 440.0f, kWidth - 24.0f, 44.0f}, 36.0f};
  engine::CanvasRect attack{12.0f, 490.0f, kWidth - 24.0f, 210.0f};
  Label supportTitle{{12.0f, 716.0f, kWidth - 24.0f, 44.0f}, 36.0f};
  engine::CanvasRect support{12.0f, 766.0f, kWidth - 24.0f, 3 * 210.0f + 2 * 12.0f};
  // The badge at the top right corner of the Deck tab while some module can be upgraded: this
  // far in from the tab's right edge and down from its top.
  float markerSize = 48.0f;
  float markerInset = 10.0f;
  float markerTextSize = 36.0f;

  // Over the collection: the dimmed mask (a tap on it closes the panel, as CLOSE does) and the
  // panel on it, with the picked card, its name, description and stats, CLOSE and UPGRADE.
  struct Info {
    engine::CanvasRect mask{0.0f, 430.0f, kWidth, 1920.0f - 200.0f - 430.0f};
    engine::CanvasRect panel{40.0f, 450.0f, kWidth - 80.0f, 1110.0f};
    engine::CanvasRect card{40.0f, 40.0f, 166.0f, 210.0f};
    Label name{{240.0f, 40.0f, 720.0f, 70.0f}, 52.0f};
    Label description{{240.0f, 120.0f, 720.0f, 140.0f}, 32.0f};
    engine::CanvasRect stats{40.0f, 290.0f, 920.0f, 560.0f};
    float rowHeight = 90.0f;
    float rowSpacing = 12.0f;
    float rowLabelSize = 40.0f;
    float rowValueSize = 40.0f;
    engine::CanvasRect close{60.0f, 900.0f, 400.0f, 170.0f};
    Ui::BlockButtonStyle closeStyle{Ui::kBarTrack, Ui::kInk, Ui::kTitle, 56.0f, 16.0f};
    engine::CanvasRect upgrade{500.0f, 900.0f, 400.0f, 170.0f};
    Ui::BlockButtonStyle upgradeStyle{Ui::kAmber, Ui::kAmberShade, Ui::kInk, 56.0f, 16.0f};
    float punch = 0.08f;
    float punchSeconds = 0.25f;
    engine::Color dim = Ui::kSpace.WithAlpha(0.7f);
  };
  Info info;
};

}  // namespace Kelvora
