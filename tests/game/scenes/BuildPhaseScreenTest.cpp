#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <source_location>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/PlacementPreview.h"
#include "game/build/Shape.h"
#include "game/build/ShapeManager.h"
#include "game/build/ShapePlacement.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/Cell.h"
#include "game/build/grid/GridGenerator.h"
#include "game/core/SOReferenceProvider.h"
#include "game/match/GameplayManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/scenes/AffordableLook.h"
#include "game/ship/SpaceShip.h"
#include "tests/game/shell/BootWorld.h"
#include "tools/autoplay/ScriptedMoves.h"

namespace {

using Kelvora::CurrencyType;
using Kelvora::ESceneIndex;
using Kelvora::Drovane::Gameplay::Cell;
using kelvora_test::BootWorld;

// The smallest tap target, in canvas units (1080 wide): about 9 mm on a phone 1080 pixels wide.
constexpr float kMinTapTarget = 150.0f;
// The smallest type that reads on a 540 x 960 window, in its pixels.
constexpr float kMinReadablePixels = 10.0f;
constexpr float kWindowPixelsPerCanvasUnit = 540.0f / 1080.0f;

// The match screen of a new player: the real boot, PLAY, then the first build phase once its
// hand is dealt. Every move is a scripted finger on the canvas.
class BuildPhaseScreenTest : public ::testing::Test {
 protected:
  BuildPhaseScreenTest() {
    engine::Random::Seed(11);
    boot.Boot();
    boot.Tap(ESceneIndex::EMainMenu, "Play Button");
    boot.StepUntilFadedOut();
    match = GameplayManager::Instance();
    StepUntil([&] { return Shown("Build Controls"); });
    // A new player's first build opens the placement screen; it is read and closed.
    boot.CloseTutorial();
    camera = engine::Camera::main(boot.test.world());
  }

  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 4000,
                 const std::source_location where = std::source_location::current()) {
    const bool happened = boot.test.StepUntil(condition, maxFrames) > 0;
    EXPECT_TRUE(happened) << "never happened (line " << where.line() << ")";
    return happened;
  }
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* object = boot.Find(ESceneIndex::EGameScene, name);
    if (object == nullptr) throw std::logic_error("no " + name);
    return *object;
  }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = boot.Find(ESceneIndex::EGameScene, name);
    return object != nullptr && object->activeInHierarchy();
  }
  engine::Vec2 Canvas(engine::Vec3 world) const { return camera->WorldToCanvasPoint(world); }
  // A finger's tap on a world point, and what it leaves the frames after.
  void TapWorld(engine::Vec3 world) {
    boot.input.Tap(0, Canvas(world), engine::TouchSpace::Canvas);
    boot.test.Step(3);
  }
  std::int64_t Coins() const {
    return Kelvora::Pelliq::CurrencyManager::Instance()->GetCurrencyCount(CurrencyType::CURRENCY_COIN);
  }
  std::string CoinLabel() { return Find("Coins").GetChild(1).GetComponent<engine::ui::Text>()->text; }
  ShapeManager& Hand() { return *match->shapeManager; }
  GridGenerator& Grid() { return *match->playerShip->gridGenerator; }
  PlacementPreview& Preview() { return *Find("Placement Preview").GetComponent<PlacementPreview>(); }
  std::vector<CellsUnlocker*> Panels() {
    return match->playerShip->gameObject().GetComponentsInChildren<CellsUnlocker>();
  }
  // The canvas rectangle over a ship's cells.
  engine::CanvasRect GridRect(const Kelvora::Drovane::Gameplay::SpaceShip& ship) {
    const GridGenerator& grid = *ship.gridGenerator;
    const float half = grid.cellSize * 0.5f;
    const engine::Vec3 first = grid.GetCellAt(0, 0)->transform().position();
    const engine::Vec3 last = grid.GetCellAt(grid.rows - 1, grid.columns - 1)->transform().position();
    const engine::Vec2 topLeft = Canvas({first.x - half, first.y + half, 0.0f});
    const engine::Vec2 bottomRight = Canvas({last.x + half, last.y - half, 0.0f});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  }

  // Finger down on `shape`'s tray corner, away from its squares, then over `target` (world) so
  // that the shape's first square lies on it; the finger stays down.
  void HoldOver(const ::Shape& shape, engine::Vec3 target) {
    const engine::Vec3 slot = shape.transform().parent()->position();
    const engine::Vec2 corner{slot.x - Hand().slotSize.x * 0.45f, slot.y - Hand().slotSize.y * 0.45f};
    boot.input.DownOnCanvas(0, Canvas({corner.x, corner.y, 0.0f}));
    boot.test.Step(2);
    ASSERT_EQ(Hand().holdingShape(), &shape) << "a touch on the tray takes its shape";
    const engine::Vec3 root = shape.transform().position();
    const engine::Vec3 first = engine::Live(shape.shapeCells()).front()->transform().position();
    const engine::Vec2 finger{target.x - (first.x - root.x) - Hand().dragOffset.x,
                              target.y - (first.y - root.y) - Hand().dragOffset.y};
    boot.input.MoveOnCanvas(0, Canvas({finger.x, finger.y, 0.0f}));
    boot.test.Step(2);
    held = Canvas({finger.x, finger.y, 0.0f});
  }
  void Release() {
    boot.input.UpOnCanvas(0, held);
    boot.test.Step(3);
  }
  std::set<Cell*> Marked(PlacementPreview::Mark mark) {
    std::set<Cell*> cells;
    for (const PlacementPreview::Shown& shown : Preview().shown()) {
      if (shown.mark == mark) cells.insert(shown.cell);
    }
    return cells;
  }

  BootWorld boot;
  GameplayManager* match = nullptr;
  engine::Camera* camera = nullptr;
  engine::Vec2 held;
};

TEST_F(BuildPhaseScreenTest, TheCoinBalanceShowsTheMatchCoinsAndFollowsEveryChange) {
  ASSERT_TRUE(Shown("Coins"));
  EXPECT_EQ(CoinLabel(), "15");
  // A lock panel bought and a reroll paid, both by taps; the one-cell panel is tapped beside the
  // grid, where its tap area reaches.
  const std::vector<CellsUnlocker*> panels = Panels();
  CellsUnlocker* cheapest =
      *std::min_element(panels.begin(), panels.end(), [](auto* a, auto* b) { return a->Cost < b->Cost; });
  const engine::Vec3 centre = cheapest->transform().position();
  const engine::GameObject* area = nullptr;
  for (std::size_t i = 0; i < cheapest->gameObject().childCount(); ++i) {
    if (cheapest->gameObject().GetChild(i).name() == "Tap Area") area = &cheapest->gameObject().GetChild(i);
  }
  ASSERT_NE(area, nullptr);
  const engine::Vec3 reach = area->transform().position();
  TapWorld({centre.x + 2.5f * (reach.x - centre.x), centre.y + 2.5f * (reach.y - centre.y), 0.0f});
  EXPECT_EQ(Coins(), 10);
  EXPECT_EQ(CoinLabel(), "10");
  boot.Tap(ESceneIndex::EGameScene, "Reroll Button");
  boot.test.Step(3);
  EXPECT_EQ(Coins(), 8);
  EXPECT_EQ(CoinLabel(), "8");
}

TEST_F(BuildPhaseScreenTest, WhatTheCoinsDoNotCoverLooksDimmedAndARefusedTapOnlyFlashes) {
  auto& reroll = *Find("Reroll Button").GetComponent<Kelvora::AffordableLook>();
  auto* face = reroll.gameObject().GetComponent<engine::ui::Image>();
  const engine::Color bright = face->color();
  EXPECT_FALSE(reroll.Dimmed());
  for (CellsUnlocker* panel : Panels())
    EXPECT_FALSE(panel->GetComponent<Kelvora::AffordableLook>()->Dimmed());

  // 15 coins: the $8 panel, one $5 panel and a reroll at 2 leave none; the other $5 panel and
  // the next reroll (3) are out of reach.
  std::vector<CellsUnlocker*> panels = Panels();
  std::sort(panels.begin(), panels.end(), [](auto* a, auto* b) { return a->Cost > b->Cost; });
  TapWorld(panels[0]->transform().position());
  TapWorld(panels[1]->transform().position());
  boot.Tap(ESceneIndex::EGameScene, "Reroll Button");
  boot.test.Step(3);
  ASSERT_EQ(Coins(), 0);
  CellsUnlocker& locked = *panels[2];
  auto& panelLook = *locked.GetComponent<Kelvora::AffordableLook>();
  EXPECT_TRUE(panelLook.Dimmed());
  EXPECT_TRUE(reroll.Dimmed());
  EXPECT_LT(face->color().a, bright.a);
  EXPECT_LT(face->color().r, bright.r);

  // Refused taps change nothing but the cue: no coins, no new hand, the spec's label, no text.
  std::vector<const ::Shape*> hand;
  for (const ::Shape* shape : engine::Live(Hand().shapes())) hand.push_back(shape);
  boot.Tap(ESceneIndex::EGameScene, "Reroll Button");
  boot.test.Step(2);
  EXPECT_TRUE(Find("Reroll Button")
                  .GetChild(Find("Reroll Button").childCount() - 1)
                  .GetComponent<engine::FeedbackPlayer>()
                  ->IsPlaying());
  std::vector<const ::Shape*> after;
  for (const ::Shape* shape : engine::Live(Hand().shapes())) after.push_back(shape);
  EXPECT_EQ(after, hand);
  EXPECT_EQ(Hand().rerollCostText->text, "Reroll $ 3");

  boot.input.Tap(0, Canvas(locked.transform().position()), engine::TouchSpace::Canvas);
  boot.test.Step(2);
  EXPECT_TRUE(panelLook.refused->IsPlaying());
  EXPECT_TRUE(locked.gameObject().activeInHierarchy());
  for (const Cell* cell : engine::Live(locked.cells())) EXPECT_TRUE(cell->IsLocked());
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Find("Floating Texts").childCount(), 0u) << "a refusal is never spelled out";
  // The cue ends where it began.
  boot.test.Step(60);
  EXPECT_FALSE(panelLook.refused->IsPlaying());
  EXPECT_TRUE(panelLook.Dimmed());
}

TEST_F(BuildPhaseScreenTest, TheGridShowsWhereAHeldShapeWouldLandAndTheDropLandsThere) {
  ::Shape& shape = *Hand().shapes().front();
  const Cell* anchor = Kelvora::ScriptedMoves::FreeAnchor(shape, Grid());
  ASSERT_NE(anchor, nullptr);
  HoldOver(shape, anchor->transform().position());
  const std::set<Cell*> fits = Marked(PlacementPreview::Mark::Fits);
  ASSERT_EQ(fits.size(), shape.shapeCells().size());
  EXPECT_EQ(Preview().shown().size(), fits.size());
  // Each framed cell shows a green frame over it, drawn above the held shape.
  for (std::size_t i = 0; i < fits.size(); ++i) {
    const engine::GameObject& frame = *Preview().frames()[i];
    ASSERT_TRUE(frame.activeInHierarchy());
    EXPECT_EQ(frame.GetChild(0).GetComponent<engine::SpriteRenderer>()->color(), Preview().fitColour);
    EXPECT_EQ(frame.transform().position().x, Preview().shown()[i].cell->transform().position().x);
  }
  Release();
  ASSERT_TRUE(shape.IsPlaced());
  std::set<Cell*> landed;
  for (Cell* cell : engine::Live(shape.OccupiedCells())) landed.insert(cell);
  EXPECT_EQ(landed, fits);
  EXPECT_TRUE(Preview().shown().empty());

  // Over a locked column: every cell under it is red, and the drop sends the shape back.
  ::Shape& next = *Hand().shapes().front();
  HoldOver(next, Grid().GetCellAt(2, 0)->transform().position());
  EXPECT_TRUE(Marked(PlacementPreview::Mark::Fits).empty());
  EXPECT_TRUE(Marked(PlacementPreview::Mark::Blocked).contains(Grid().GetCellAt(2, 0)));
  Release();
  EXPECT_FALSE(next.IsPlaced());
}

TEST_F(BuildPhaseScreenTest, AnEqualShapeUnderTheHeldOneShowsTheMergeAndTakesIt) {
  ::Shape& shape = *Hand().shapes().front();
  const auto* catalogue = Kelvora::Helper::SOReferenceProvider::Instance()->ShapesDB();
  const Cell* anchor = Kelvora::ScriptedMoves::FreeAnchor(shape, Grid());
  ASSERT_NE(anchor, nullptr);
  ::Shape* target = Kelvora::Drovane::Gameplay::PlaceShapeByCode(
      *catalogue->GetShape(shape.ShapeID()), *match->playerShip, anchor->Row(), anchor->Column(), 1, 0);
  ASSERT_NE(target, nullptr);
  boot.test.Step(1);

  HoldOver(shape, anchor->transform().position());
  std::set<Cell*> targetCells;
  for (Cell* cell : engine::Live(target->OccupiedCells())) targetCells.insert(cell);
  EXPECT_EQ(Marked(PlacementPreview::Mark::Merge), targetCells);
  EXPECT_EQ(Preview().shown().size(), targetCells.size());
  Release();
  EXPECT_EQ(target->Level(), 2);
}

TEST_F(BuildPhaseScreenTest, EveryTapTargetIsLargeEnoughAndHandLevelTagsRead) {
  // Every control of the match screen, the cards' included, measured where the finger meets it.
  const engine::Scene& scene = boot.Loaded(ESceneIndex::EGameScene);
  int buttons = 0;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    for (const engine::ui::Button* button :
         scene.GetRoot(i).GetComponentsInChildren<engine::ui::Button>(true)) {
      const engine::CanvasRect rect = button->GetComponent<engine::ui::RectTransform>()->canvasRect();
      EXPECT_GE(std::min(rect.width, rect.height), kMinTapTarget) << button->gameObject().name();
      ++buttons;
    }
  }
  EXPECT_GE(buttons, 6) << "reroll, READY, pause, resume, leave, menu";

  // The trays take the finger for their shapes, and every lock panel has a wide enough box on
  // the unlock layer.
  const float canvasPerWorld = camera->CanvasUnitsPerUnit();
  for (const CellsUnlocker* panel : Panels()) {
    float widest = 0.0f;
    for (const auto* box : panel->gameObject().GetComponentsInChildren<engine::BoxCollider2D>())
      widest = std::max(widest, std::min(box->size().x, box->size().y) * canvasPerWorld);
    EXPECT_GE(widest, kMinTapTarget) << panel->gameObject().name();
  }
  EXPECT_GE(std::min(Hand().slotSize.x, Hand().slotSize.y) * canvasPerWorld, kMinTapTarget);
  ASSERT_EQ(Hand().shapes().size(), 3u);
  for (const ::Shape* shape : engine::Live(Hand().shapes())) {
    const engine::ui::Text& level = *shape->LevelText;
    const auto* tag = level.gameObject().GetComponentInParent<engine::ui::Canvas>();
    ASSERT_NE(tag, nullptr);
    const float pixels = level.fontSize / tag->unitsPerWorldUnit * tag->transform().lossyScale().y *
                         canvasPerWorld * kWindowPixelsPerCanvasUnit;
    EXPECT_GE(pixels, kMinReadablePixels)
        << "shape " << shape->ShapeID() << " reads \"" << level.text << "\"";
  }
}

TEST_F(BuildPhaseScreenTest, ReadyShowsItsTagBesideTheGridsAndTheBattleFollowsShortly) {
  const auto overlaps = [](engine::CanvasRect a, engine::CanvasRect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  // The opponent is ready once it has replayed its recorded build, well inside the countdown.
  StepUntil([&] { return match->IsEnemyBattleReady(); });
  ASSERT_TRUE(Shown("Enemy Ready"));
  EXPECT_FALSE(overlaps(Find("Enemy Ready").GetComponent<engine::ui::RectTransform>()->canvasRect(),
                        GridRect(*match->enemyShip)));
  EXPECT_GT(match->Timer(), 5.0f);
  boot.Tap(ESceneIndex::EGameScene, "Ready Button");
  StepUntil([&] { return match->IsPlayerBattleReady(); }, 10);
  ASSERT_TRUE(Shown("Player Ready"));
  EXPECT_FALSE(overlaps(Find("Player Ready").GetComponent<engine::ui::RectTransform>()->canvasRect(),
                        GridRect(*match->playerShip)));
  EXPECT_FALSE(Shown("Waiting"));
  // Both ready: the countdown is cut short.
  StepUntil([&] { return match->Timer() <= 2.0f; }, 3);
  StepUntil([&] { return match->IsBattleRunning(); }, 60 * 6);
  std::vector<std::string> banner;
  for (const engine::ui::Text* text : Find("Banners").GetComponentsInChildren<engine::ui::Text>())
    banner.push_back(text->text);
  EXPECT_NE(std::find(banner.begin(), banner.end(), "Round-1"), banner.end());
  EXPECT_NE(std::find(banner.begin(), banner.end(), "Fight!"), banner.end());
}

}  // namespace
