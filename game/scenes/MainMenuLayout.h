#pragma once

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/ui/UiRaycaster.h"
#include "game/scenes/TitleCard.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// Where the main menu's pieces sit, in canvas units (1080 x 1920, y down, rectangles in their
// parent), with its type sizes: the top bar with the deck's name and the balances, the battle
// panel (the title artwork, the tagline, the level, PLAY, the hint and the matching lines), the
// placeholder pages, the bottom bar and the banners.
struct MainMenuLayout {
  static constexpr float kWidth = engine::kCanvasWidth;

  using Label = Ui::TextSpot;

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

  // The battle panel's level: the number in a badge, the experience bar beside it under its
  // caption, with the points at the caption's right end.
  struct Level {
    engine::CanvasRect badge{180.0f, 1060.0f, 140.0f, 140.0f};
    float numberSize = 72.0f;
    Label caption{{350.0f, 1072.0f, 550.0f, 48.0f}, 34.0f};
    Label points{{350.0f, 1072.0f, 550.0f, 48.0f}, 30.0f};
    engine::CanvasRect bar{350.0f, 1136.0f, 550.0f, 40.0f};
  };
  Level level;

  engine::CanvasRect play{220.0f, 1250.0f, 640.0f, 190.0f};
  Ui::BlockButtonStyle playStyle{Ui::kAmber, Ui::kAmberShade, Ui::kInk, 96.0f, 18.0f};
  // The press of PLAY: a short punch of its scale, over `seconds`.
  float playPunch = 0.08f;
  float playPunchSeconds = 0.25f;
  Label hint{{0.0f, 1480.0f, kWidth, 60.0f}, 34.0f};
  // Under the hint, while the player has recorded games of their own: the opponent switch.
  engine::CanvasRect challenge{170.0f, 1565.0f, 740.0f, 110.0f};
  Ui::BlockButtonStyle challengeStyle{Ui::kBarTrack, Ui::kInk, Ui::kTitle, 34.0f, 10.0f};
  // In place of the hint while an opponent is sought: the search line, then the opponent's name
  // under its tier and level.
  Label matching{{0.0f, 1470.0f, kWidth, 60.0f}, 40.0f};
  Label opponent{{0.0f, 1540.0f, kWidth, 80.0f}, 60.0f};

  // Across the bottom edge: one tab a segment, each a third of the width (far above the 150
  // units a finger needs), with a rule along the bar's top. The selected tab is raised.
  struct BottomBar {
    float height = 200.0f;
    float rule = 4.0f;
    float gap = 12.0f;
    float labelSize = 44.0f;
    float raised = 1.08f;
    float resetSeconds = 0.15f;
    engine::Color face = Ui::kPanel.WithAlpha(0.95f);
    engine::Color active = Ui::kTeal;
    engine::Color inactive = Ui::kBarTrack;
  };
  BottomBar bottomBar;

  // The menu's music: the match's loop, quieter, under the taps of the pages.
  struct Music {
    const char* clip = "music_loop";
    float volume = 0.3f;
  };

  // The menu's banners ("Not enough currency !"), in a band over the middle of the screen.
  engine::CanvasRect banners{0.0f, 760.0f, kWidth, 380.0f};
};

}  // namespace Kelvora
