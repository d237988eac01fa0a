#pragma once

#include "engine/core/Math.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/ui/UiRaycaster.h"
#include "game/scenes/BuildPhaseParts.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// Where the match screen's pieces sit, with the colours and type sizes of its own: canvas units
// (1080 x 1920, y down, rectangles in their parent) unless a member says world units. From the
// top: the opponent's band, bars and ship, the countdown, the player's ship, bars and band, the
// hand, and the controls along the bottom edge; the banners, the held module's panel and the
// cards open over them.
struct GameSceneLayout {
  static constexpr float kWidth = engine::kCanvasWidth;
  // Bands, bars, rules and the bottom buttons keep this far from the screen's sides.
  static constexpr float kSideInset = 40.0f;

  using Label = Ui::TextSpot;

  struct Palette {
    engine::Color enemyAccent = engine::Color::FromHex(0xE8505B);
    engine::Color enemyShade = engine::Color::FromHex(0x8E2A33);
    engine::Color hullBar = engine::Color::FromHex(0x3DDC97);
    engine::Color shieldBar = engine::Color::FromHex(0x5AB4FF);
  };

  // The canvases stack by these; the destruction bursts sort with the world's sprites.
  struct Orders {
    int hud = 10;
    int floatingTexts = 20;
    int banners = 30;
    int overlays = 40;
    int burst = 30;
  };

  // The camera, on the origin, shows both motherships one above the other.
  struct Camera {
    float canvasPerWorld = 80.0f;

    constexpr float HalfWidth() const { return engine::kCanvasWidth / 2.0f / canvasPerWorld; }
    constexpr float OrthographicSize() const { return engine::kCanvasHeight / 2.0f / canvasPerWorld; }
    // A canvas height as a world height.
    constexpr float WorldY(float canvasY) const {
      return (engine::kCanvasHeight / 2.0f - canvasY) / canvasPerWorld;
    }
  };

  // The heights of the ships' centres.
  struct Ships {
    float enemyY = 457.5f;
    float playerY = 1092.5f;
  };

  // A side's band: its name, its level and its round markers, which line up from the right edge
  // of `markers`, `markerSpacing` apart.
  struct Band {
    engine::CanvasRect rect;
    Label name;
    Label level;
    engine::CanvasRect markers;
  };

  struct Bands {
    Band enemy{.rect = {0.0f, 0.0f, kWidth, 140.0f},
               .name = {{kSideInset, 20.0f, 520.0f, 58.0f}, 46.0f},
               .level = {{kSideInset, 80.0f, 400.0f, 42.0f}, 32.0f},
               .markers = {560.0f, 40.0f, 300.0f, 60.0f}};
    // The player's band lies on the stars; the opponent's has a face and a rule along its foot.
    engine::Color enemyFace = Ui::kPanel.WithAlpha(0.94f);
    float enemyRule = 4.0f;
    // Its name and level leave the middle to the coin balance.
    Band player{.rect = {0.0f, 1404.0f, kWidth, 92.0f},
                .name = {{kSideInset, 6.0f, 320.0f, 48.0f}, 40.0f},
                .level = {{kSideInset, 54.0f, 320.0f, 34.0f}, 28.0f},
                .markers = {kWidth - kSideInset - 300.0f, 16.0f, 300.0f, 60.0f}};
    float markerSpacing = 14.0f;
  };

  // One hull segment per health stage, side by side between the side insets, and the shield
  // bar under them.
  struct Bars {
    float enemyTop = 150.0f;
    float playerTop = 1360.0f;
    float gap = 10.0f;
    float height = 30.0f;
    float shieldGap = 4.0f;
    float shieldHeight = 8.0f;
    engine::Color shieldTrack = Ui::kBarTrack.WithAlpha(0.6f);

    static constexpr float Width() { return kWidth - 2.0f * kSideInset; }
  };

  // The countdown in the middle strip between two thin rules.
  struct Countdown {
    Label timer{{340.0f, 722.0f, 400.0f, 92.0f}, 84.0f};
    float rule = 3.0f;
  };

  // The "READY" chips, with an edge in their side's colour along the foot: the player's where its
  // hand was (hidden once it is ready), with the waiting line under it; the opponent's beside its
  // hull. Neither covers a grid.
  struct ReadyChip {
    Label player{{390.0f, 1546.0f, 300.0f, 86.0f}, 52.0f};
    Label enemy{{14.0f, 424.0f, 172.0f, 66.0f}, 40.0f};
    engine::Color face = Ui::kInk.WithAlpha(0.88f);
    float edge = 6.0f;
    Label waiting{{0.0f, 1648.0f, kWidth, 40.0f}, 34.0f};
  };

  // The coin balance in the middle of the player's band, over the hand and the reroll control,
  // with the held shape's sale price beside it: what a sale would add.
  struct Coins {
    engine::CanvasRect chip{372.0f, 1416.0f, 250.0f, 70.0f};
    float iconInset = 12.0f;
    float amountSize = 46.0f;
    engine::CanvasRect sale{634.0f, 1416.0f, 130.0f, 70.0f};
    float saleSize = 38.0f;
  };

  // The hand's slots and the recycle area, in world units but for their centres' canvas heights.
  // A tray is the finger's target for the shape on it; the shapes sit on it at the registry's
  // spawn scale, large enough that their level tags read.
  struct Hand {
    float centreY = 1608.0f;
    float slotSpacing = 3.75f;
    engine::Vec2 slotSize{3.6f, 2.72f};
  };
  struct Recycler {
    float centreY = 1815.0f;
    engine::Vec2 size{3.2f, 1.875f};
    float captionSize = 44.0f;
  };

  struct Buttons {
    // READY, RESUME and CONTINUE.
    Ui::BlockButtonStyle primary{Ui::kTeal, Ui::kTitleShadow, Ui::kInk, 56.0f, 14.0f};
    Ui::BlockButtonStyle reroll{Ui::kAmber, Ui::kAmberShade, Ui::kInk, 52.0f, 14.0f};
    Ui::BlockButtonStyle pause{Ui::kBarTrack, Ui::kInk, Ui::kTitle, 52.0f, 8.0f};
    Ui::BlockButtonStyle leave{Ui::kBarTrack, Ui::kInk, Ui::kMuted, 44.0f, 10.0f};
  };

  // Along the bottom edge, the recycle area between them. Every control the finger takes is at
  // least kMinTapTarget across either way.
  static constexpr float kMinTapTarget = 150.0f;
  struct Controls {
    engine::CanvasRect reroll{kSideInset, 1740.0f, 360.0f, 150.0f};
    engine::CanvasRect ready{kWidth - kSideInset - 360.0f, 1740.0f, 360.0f, 150.0f};
    // A refused reroll: a red flash of the face and a short wince.
    engine::Color refusedFlash = engine::Color::FromHex(0xFF5A5A);
    float refusedTime = 0.28f;
    float refusedWince = -0.07f;
  };

  // Where the hand was, while a battle runs.
  struct BattleCaption {
    engine::CanvasRect rect{0.0f, 1540.0f, kWidth, 300.0f};
    Label title{{0.0f, 40.0f, kWidth, 110.0f}, 104.0f};
    Label hint{{0.0f, 170.0f, kWidth, 50.0f}, 34.0f};
  };

  // A card on a full-screen dim, a rule in teal along its top.
  struct Overlay {
    engine::Color dim = engine::Color::FromHex(0x02050C).WithAlpha(0.72f);
    float rule = 8.0f;
  };

  // The game-over screen: a tall card on the dim. From its top: the outcome in a band of its
  // own colour, the two names over their round markers, the gems and experience paid, the level
  // with its bar, the chest's cards, and the button along the foot.
  struct GameOver {
    static constexpr float kCardWidth = kWidth - 120.0f;
    engine::CanvasRect card{60.0f, 150.0f, kCardWidth, 1620.0f};
    Label caption{{0.0f, 36.0f, kCardWidth, 44.0f}, 36.0f};
    engine::CanvasRect outcome{40.0f, 96.0f, kCardWidth - 80.0f, 170.0f};
    float outcomeSize = 112.0f;
    // Victory and defeat read apart at a glance: teal on ink, red on ink.
    engine::Color winFace = Ui::kTeal;
    engine::Color loseFace = engine::Color::FromHex(0xE8505B);
    engine::Color outcomeText = Ui::kInk;
    Label playerName{{40.0f, 300.0f, 380.0f, 64.0f}, 52.0f};
    Label versus{{420.0f, 300.0f, 120.0f, 64.0f}, 40.0f};
    Label enemyName{{540.0f, 300.0f, 380.0f, 64.0f}, 52.0f};
    // The markers line up under their name: the player's from the left, the opponent's from the
    // right.
    float markersTop = 380.0f;
    float markerSize = 56.0f;
    float markerSpacing = 14.0f;
    Label gemsCaption{{40.0f, 470.0f, 420.0f, 36.0f}, 30.0f};
    engine::CanvasRect gemIcon{40.0f, 518.0f, 72.0f, 72.0f};
    Label gems{{128.0f, 510.0f, 332.0f, 90.0f}, 76.0f};
    Label xpCaption{{500.0f, 470.0f, 420.0f, 36.0f}, 30.0f};
    Label xp{{500.0f, 510.0f, 420.0f, 90.0f}, 76.0f};
    Label levelCaption{{40.0f, 630.0f, 160.0f, 36.0f}, 30.0f};
    engine::CanvasRect levelBadge{40.0f, 670.0f, 160.0f, 96.0f};
    float levelSize = 76.0f;
    engine::CanvasRect xpBar{230.0f, 700.0f, kCardWidth - 270.0f, 40.0f};
    engine::CanvasRect chest{0.0f, 800.0f, kCardWidth, 560.0f};
    Label chestCaption{{0.0f, 0.0f, kCardWidth, 44.0f}, 36.0f};
    engine::CanvasRect chestCards{30.0f, 60.0f, kCardWidth - 60.0f, 480.0f};
    // Which recorded game the opponent replayed, in small print over the button.
    Label record{{0.0f, 1366.0f, kCardWidth, 40.0f}, 26.0f};
    engine::CanvasRect button{(kCardWidth - 520.0f) / 2.0f, 1420.0f, 520.0f, 150.0f};
    Ui::BlockButtonStyle chestButton{Ui::kAmber, Ui::kAmberShade, Ui::kInk, 56.0f, 14.0f};
  };

  // A card of the chest: face down until its reveal, then the module, the cards it got and how
  // far they take it to its next upgrade.
  struct ChestCard {
    engine::Vec2 size{280.0f, 226.0f};
    float spacing = 16.0f;
    int perRow = 3;
    engine::Color back = Ui::kTealDim;
    engine::Color face = Ui::kBarTrack;
    Label backMark{{0.0f, 40.0f, 280.0f, 146.0f}, 120.0f};
    engine::CanvasRect icon{16.0f, 14.0f, 72.0f, 72.0f};
    engine::CanvasRect unitIcon{58.0f, 56.0f, 40.0f, 40.0f};
    // Two lines for the longer names.
    Label name{{100.0f, 8.0f, 170.0f, 64.0f}, 25.0f};
    Label level{{100.0f, 72.0f, 170.0f, 28.0f}, 22.0f};
    Label count{{16.0f, 104.0f, 170.0f, 56.0f}, 48.0f};
    engine::CanvasRect newLabel{190.0f, 112.0f, 74.0f, 40.0f};
    float newSize = 28.0f;
    engine::CanvasRect bar{16.0f, 172.0f, 200.0f, 38.0f};
    float progressSize = 26.0f;
    engine::CanvasRect arrow{226.0f, 168.0f, 44.0f, 44.0f};
    float punch = 0.12f;
    float punchDuration = 0.25f;
  };
  // The pause control sits in the opponent's band, at the right end: a small face in a larger
  // target, which reaches a little past the band's foot.
  struct PauseCard {
    engine::CanvasRect button{kWidth - 10.0f - 150.0f, 0.0f, 150.0f, 150.0f};
    engine::Vec2 face{96.0f, 96.0f};
    static constexpr float kCardWidth = kWidth - 320.0f;
    engine::CanvasRect card{160.0f, 640.0f, kCardWidth, 600.0f};
    Label title{{0.0f, 60.0f, kCardWidth, 110.0f}, 96.0f};
    engine::CanvasRect resume{(kCardWidth - 440.0f) / 2.0f, 220.0f, 440.0f, 150.0f};
    engine::CanvasRect leave{(kCardWidth - 440.0f) / 2.0f, 400.0f, 440.0f, 150.0f};
    // The help button ("?") in the card's top right corner.
    engine::CanvasRect help{kCardWidth - 170.0f, 20.0f, 150.0f, 150.0f};
  };

  // The match's music, kept low so the battle's sounds stay on top of it.
  struct Music {
    const char* clip = "music_loop";
    float volume = 0.4f;
  };

  Palette palette;
  Orders orders;
  Camera camera;
  Ships ships;
  Bands bands;
  Bars bars;
  Countdown countdown;
  ReadyChip readyChip;
  Coins coins;
  Hand hand;
  Recycler recycler;
  Buttons buttons;
  Controls controls;
  // Shown while a shape is held, over the opponent's ship: the player looks at their own.
  BuildPhaseParts::ModuleInfoLayout moduleInfo{.rect = {60.0f, 290.0f, kWidth - 120.0f, 214.0f}};
  // Banners run across the middle, over the countdown.
  engine::CanvasRect banners{0.0f, 578.0f, kWidth, 380.0f};
  BattleCaption battleCaption;
  Overlay overlay;
  GameOver gameOver;
  ChestCard chestCard;
  PauseCard pause;
  Music music;
};

}  // namespace Kelvora
