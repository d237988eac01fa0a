#include "game/scenes/GameScene.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/render/BurstEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Renderer.h"
#include "engine/storage/ContentFiles.h"
#include "engine/tween/UiTransition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/build/ShapeManager.h"
#include "game/build/ShapesDBSO.h"
#include "game/scenes/ShipBuilder.h"
#include "game/content/MatchContent.h"
#include "game/content/ShipContent.h"
#include "game/core/EventSubscription.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/AnnouncementManager.h"
#include "game/match/AnnouncementTemplate.h"
#include "game/match/DebugHelper.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchPauseCard.h"
#include "game/match/MatchResultPanel.h"
#include "game/match/ProgressionDBSO.h"
#include "game/match/ScorepointTemplate.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/BuildPhaseParts.h"
#include "game/ui/FloatingTextManager.h"
#include "game/ui/FloatingTextTemplate.h"
#include "game/ui/UiKit.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora {
namespace {

using engine::CanvasRect;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::HorizontalAlignment;
using namespace Ui;
using namespace BuildPhaseParts;

// The camera shows both motherships one above the other, 80 canvas units to a world unit.
constexpr float kCanvasPerWorld = 80.0f;
constexpr float kHalfWidth = engine::kCanvasWidth / 2.0f / kCanvasPerWorld;
constexpr float kOrthographicSize = engine::kCanvasHeight / 2.0f / kCanvasPerWorld;

// A canvas height as a world height, the camera on the origin.
constexpr float WorldY(float canvasY) {
  return (engine::kCanvasHeight / 2.0f - canvasY) / kCanvasPerWorld;
}

constexpr Color kEnemyAccent = Color::FromHex(0xE8505B);
constexpr Color kEnemyShade = Color::FromHex(0x8E2A33);
constexpr Color kHullBar = Color::FromHex(0x3DDC97);
constexpr Color kShieldBar = Color::FromHex(0x5AB4FF);
constexpr Color kDim = Color::FromHex(0x02050C);

// From the top: the opponent's band, bars and ship, the countdown, the player's ship, bars and
// band, the hand, and the controls along the bottom edge.
constexpr float kSideInset = 40.0f;
constexpr float kBarsWidth = engine::kCanvasWidth - 2.0f * kSideInset;
constexpr float kBarGap = 10.0f;
constexpr float kBarHeight = 30.0f;
constexpr float kShieldHeight = 8.0f;

constexpr CanvasRect kEnemyBand{0.0f, 0.0f, engine::kCanvasWidth, 140.0f};
constexpr float kEnemyBarsTop = 150.0f;
constexpr float kEnemyShipY = 457.5f;
constexpr CanvasRect kTimer{340.0f, 722.0f, 400.0f, 92.0f};
constexpr CanvasRect kWaiting{0.0f, 808.0f, engine::kCanvasWidth, 36.0f};
constexpr float kPlayerShipY = 1092.5f;
constexpr float kPlayerBarsTop = 1360.0f;
constexpr CanvasRect kPlayerBand{0.0f, 1404.0f, engine::kCanvasWidth, 92.0f};
constexpr float kHandY = 1595.0f;
constexpr CanvasRect kRerollButton{kSideInset, 1736.0f, 360.0f, 128.0f};
constexpr CanvasRect kReadyButton{engine::kCanvasWidth - kSideInset - 360.0f, 1736.0f, 360.0f, 128.0f};
constexpr Vec2 kRecyclerSize{3.2f, 1.6f};
constexpr float kRecyclerY = 1800.0f;
constexpr CanvasRect kSaleLabel{412.0f, 1690.0f, 256.0f, 44.0f};
constexpr CanvasRect kPauseButton{engine::kCanvasWidth - kSideInset - 96.0f, 22.0f, 96.0f, 96.0f};
// Shown while a shape is held, over the opponent's ship: the player looks at their own.
constexpr CanvasRect kModuleInfo{60.0f, 290.0f, engine::kCanvasWidth - 120.0f, 214.0f};
// Banners run across the middle, over the countdown.
constexpr CanvasRect kBanners{0.0f, 578.0f, engine::kCanvasWidth, 380.0f};
// Where the hand was, while a battle runs.
constexpr CanvasRect kBattleCaption{0.0f, 1540.0f, engine::kCanvasWidth, 300.0f};
constexpr CanvasRect kReadyChipSize{0.0f, 0.0f, 260.0f, 76.0f};

constexpr CanvasRect kResultCard{110.0f, 560.0f, engine::kCanvasWidth - 220.0f, 760.0f};
constexpr CanvasRect kPauseCard{160.0f, 640.0f, engine::kCanvasWidth - 320.0f, 600.0f};

constexpr int kBurstOrder = 30;
constexpr int kHudOrder = 10;
constexpr int kFloatingTextOrder = 20;
constexpr int kBannerOrder = 30;
constexpr int kOverlayOrder = 40;

constexpr BlockButtonStyle kTealButton{kTeal, kTitleShadow, kInk, 56.0f, 14.0f};
constexpr BlockButtonStyle kAmberButton{kAmber, kAmberShade, kInk, 52.0f, 14.0f};

// The effect templates the motherships' health handlers place from the pool; they live as long
// as the match.
class MatchEffects : public engine::Component {
 public:
  std::unique_ptr<engine::Prefab<GameObject>> destroyed;
};

// A hull's last hit: a wide ring and a spray of sparks over the ship, in its side's colour.
std::unique_ptr<engine::Prefab<GameObject>> MakeDestructionBurst(const std::string& name, Color colour) {
  return std::make_unique<engine::Prefab<GameObject>>(name, [colour](GameObject& root) -> GameObject& {
    auto& burst = root.AddComponent<engine::BurstEffect>();
    burst.duration = 0.9f;
    burst.color = colour;
    burst.ringStartRadius = 0.6f;
    burst.ringEndRadius = 5.2f;
    burst.sparkCount = 14;
    burst.sparkDistance = 4.4f;
    burst.sparkSize = 0.8f;
    burst.sortingOrder = kBurstOrder;
    return root;
  });
}

// Shows its object during battles only.
class BattleCaption : public engine::Component {
 public:
  engine::Ref<GameObject> caption;

  void Awake() override { Show(false); }
  void OnEnable() override {
    phaseChanged_ = EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                      Callback::Bind(this, &BattleCaption::OnPhase));
  }
  void OnDisable() override { phaseChanged_.Reset(); }

 private:
  void OnPhase(const std::any& arg) {
    if (const auto* phase = std::any_cast<GameplayPhases>(&arg)) Show(*phase == GameplayPhases::Battle);
  }
  void Show(bool shown) { engine::SetActive(caption, shown); }

  EventSubscription phaseChanged_;
};

struct SideHud {
  GameObject* band = nullptr;
  engine::ui::Text* name = nullptr;
  engine::ui::Text* level = nullptr;
  GameObject* markers = nullptr;
  std::vector<engine::ui::FillBar*> bars;  // one per health stage, left to right
  engine::ui::FillBar* shield = nullptr;
};

// One hull segment per health stage, side by side, with the shield under them.
void BuildBars(GameObject& canvas, const std::string& side, float top, Color hull, SideHud& hud) {
  constexpr int kStages = Drovane::kMaxHealthStage + 1;
  const float segment =
      (kBarsWidth - static_cast<float>(kStages - 1) * kBarGap) / static_cast<float>(kStages);
  for (int stage = 0; stage < kStages; ++stage) {
    engine::ui::RectTransform& element =
        AddElement(canvas, side + " Hull " + std::to_string(stage + 1),
                   {kSideInset + static_cast<float>(stage) * (segment + kBarGap), top, segment, kBarHeight});
    auto& bar = element.gameObject().AddComponent<engine::ui::FillBar>();
    bar.backgroundColor = kBarTrack;
    bar.SetFillColor(hull);
    // Stages not yet reached are whole.
    bar.SetFill(1.0f);
    hud.bars.push_back(&bar);
  }
  engine::ui::RectTransform& shield =
      AddElement(canvas, side + " Shield", {kSideInset, top + kBarHeight + 4.0f, kBarsWidth, kShieldHeight});
  auto& bar = shield.gameObject().AddComponent<engine::ui::FillBar>();
  bar.backgroundColor = kBarTrack.WithAlpha(0.6f);
  bar.SetFillColor(kShieldBar);
  hud.shield = &bar;
}

// The round markers of a side, in a row from the right edge of `rect`.
GameObject& BuildMarkerRow(GameObject& parent, const std::string& name, CanvasRect rect) {
  engine::ui::RectTransform& row = AddElement(parent, name, rect);
  auto& layout = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  layout.spacing = 14.0f;
  layout.childHorizontalAlignment = HorizontalAlignment::Right;
  layout.childVerticalAlignment = engine::ui::VerticalAlignment::Middle;
  return row.gameObject();
}

SideHud BuildEnemyHud(GameObject& canvas) {
  SideHud hud;
  engine::ui::RectTransform& band = AddElement(canvas, "Enemy Band", kEnemyBand);
  hud.band = &band.gameObject();
  AddPanel(band, kPanel.WithAlpha(0.94f));
  AddPanel(
      AddElement(band.gameObject(), "Rule", {0.0f, kEnemyBand.height - 4.0f, engine::kCanvasWidth, 4.0f}),
      kEnemyShade);
  hud.name = &AddLabel(AddElement(band.gameObject(), "Name", {kSideInset, 20.0f, 520.0f, 58.0f}), "Opponent",
                       46.0f, kTitle, true, HorizontalAlignment::Left);
  hud.level = &AddLabel(AddElement(band.gameObject(), "Level", {kSideInset, 80.0f, 400.0f, 42.0f}), "", 32.0f,
                        kEnemyAccent, false, HorizontalAlignment::Left);
  hud.markers = &BuildMarkerRow(band.gameObject(), "Enemy Score", {560.0f, 40.0f, 300.0f, 60.0f});
  BuildBars(canvas, "Enemy", kEnemyBarsTop, kEnemyAccent, hud);
  return hud;
}

SideHud BuildPlayerHud(GameObject& canvas) {
  SideHud hud;
  BuildBars(canvas, "Player", kPlayerBarsTop, kHullBar, hud);
  engine::ui::RectTransform& band = AddElement(canvas, "Player Band", kPlayerBand);
  hud.band = &band.gameObject();
  hud.name = &AddLabel(AddElement(band.gameObject(), "Name", {kSideInset, 6.0f, 520.0f, 48.0f}), "You", 40.0f,
                       kTitle, true, HorizontalAlignment::Left);
  hud.level = &AddLabel(AddElement(band.gameObject(), "Level", {kSideInset, 54.0f, 400.0f, 34.0f}), "", 28.0f,
                        kTeal, false, HorizontalAlignment::Left);
  hud.markers = &BuildMarkerRow(band.gameObject(), "Player Score",
                                {engine::kCanvasWidth - kSideInset - 300.0f, 16.0f, 300.0f, 60.0f});
  return hud;
}

// A "READY" chip centred on a ship, hidden until that side is ready.
GameObject& BuildReadyChip(GameObject& canvas, const std::string& name, float centreY, Color accent) {
  engine::ui::RectTransform& chip =
      AddElement(canvas, name,
                 {(engine::kCanvasWidth - kReadyChipSize.width) / 2.0f,
                  centreY - kReadyChipSize.height / 2.0f, kReadyChipSize.width, kReadyChipSize.height});
  AddPanel(chip, kInk.WithAlpha(0.88f));
  AddPanel(
      AddElement(chip.gameObject(), "Edge", {0.0f, kReadyChipSize.height - 6.0f, kReadyChipSize.width, 6.0f}),
      accent);
  AddLabel(AddStretched(chip.gameObject(), "Label"), "READY", 48.0f, accent, true);
  chip.gameObject().SetActive(false);
  return chip.gameObject();
}

engine::FeedbackPlayer& AddFeedback(GameObject& parent, const std::string& name) {
  return parent.CreateChild(name).AddComponent<engine::FeedbackPlayer>();
}

// A full-screen dim with a card on it; the card's object is returned.
engine::ui::RectTransform& BuildOverlay(engine::Scene& scene, const std::string& name, CanvasRect card,
                                        GameObject*& overlay) {
  GameObject& root = scene.CreateObject(name + " Overlay");
  root.AddComponent<engine::ui::Canvas>().sortingOrder = kOverlayOrder;
  engine::ui::RectTransform& dim = AddStretched(root, name);
  // The dim takes the finger, so nothing under it can be pressed.
  dim.gameObject().AddComponent<engine::ui::Image>().SetColor(kDim.WithAlpha(0.72f));
  engine::ui::RectTransform& face = AddElement(dim.gameObject(), "Card", card);
  AddPanel(face, kPanel);
  AddPanel(AddElement(face.gameObject(), "Rule", {0.0f, 0.0f, card.width, 8.0f}), kTeal);
  overlay = &dim.gameObject();
  return face;
}

void BuildResultPanel(engine::Scene& scene) {
  GameObject* overlay = nullptr;
  engine::ui::RectTransform& card = BuildOverlay(scene, "Result", kResultCard, overlay);
  GameObject& object = card.gameObject();
  const float width = kResultCard.width;
  AddLabel(AddElement(object, "Caption", {0.0f, 60.0f, width, 50.0f}), "MATCH OVER", 40.0f, kMuted, true);
  auto& panel = scene.CreateObject("Result Panel").AddComponent<MatchResultPanel>();
  panel.panel = overlay;
  panel.title =
      &AddLabel(AddElement(object, "Outcome", {0.0f, 130.0f, width, 150.0f}), "", 128.0f, kTeal, true);
  panel.score =
      &AddLabel(AddElement(object, "Score", {0.0f, 300.0f, width, 110.0f}), "", 96.0f, kTitle, true);
  engine::ui::Text& coins =
      AddLabel(AddElement(object, "Coins", {0.0f, 430.0f, width, 70.0f}), "", 56.0f, kAmber, true);
  coins.inlineSpriteColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
  panel.coins = &coins;
  engine::ui::Button& menu = AddBlockButton(
      object, "Menu Button", {(width - 480.0f) / 2.0f, 560.0f, 480.0f, 150.0f}, "MENU", kTealButton);
  engine::Ref<MatchResultPanel> self(panel);
  menu.onClick().Add([self] {
    if (MatchResultPanel* result = self.get()) result->ReturnToMenu();
  });
}

// The pause control in the opponent's band and the card it opens: resume, or leave the match.
void BuildPause(engine::Scene& scene, GameObject& hud) {
  GameObject* overlay = nullptr;
  engine::ui::RectTransform& card = BuildOverlay(scene, "Pause", kPauseCard, overlay);
  const float width = kPauseCard.width;
  AddLabel(AddElement(card.gameObject(), "Title", {0.0f, 70.0f, width, 110.0f}), "PAUSED", 96.0f, kTitle,
           true);
  engine::ui::Button& resume =
      AddBlockButton(card.gameObject(), "Resume Button", {(width - 440.0f) / 2.0f, 240.0f, 440.0f, 140.0f},
                     "RESUME", kTealButton);
  engine::ui::Button& leave =
      AddBlockButton(card.gameObject(), "Leave Button", {(width - 440.0f) / 2.0f, 410.0f, 440.0f, 120.0f},
                     "LEAVE MATCH", {kBarTrack, kInk, kMuted, 44.0f, 10.0f});
  engine::ui::Button& pause =
      AddBlockButton(hud, "Pause Button", kPauseButton, "II", {kBarTrack, kInk, kTitle, 52.0f, 8.0f});

  auto& control = scene.CreateObject("Pause Control").AddComponent<MatchPauseCard>();
  control.card = overlay;
  overlay->SetActive(false);
  engine::Ref<MatchPauseCard> self(control);
  pause.onClick().Add([self] {
    if (MatchPauseCard* card = self.get()) card->Open();
  });
  resume.onClick().Add([self] {
    if (MatchPauseCard* card = self.get()) card->Resume();
  });
  leave.onClick().Add([self] {
    if (MatchPauseCard* card = self.get()) card->Leave();
  });
}

// The countdown label in the middle strip, between two thin rules, with its tick sequences.
void BuildCountdown(GameObject& hud, GameObject& feedbacks, GameplayManager& match) {
  AddPanel(AddElement(hud, "Rule Left",
                      {kSideInset, kTimer.y + kTimer.height / 2.0f, kTimer.x - 2.0f * kSideInset, 3.0f}),
           kTealDim);
  AddPanel(AddElement(hud, "Rule Right",
                      {kTimer.x + kTimer.width + kSideInset, kTimer.y + kTimer.height / 2.0f,
                       engine::kCanvasWidth - kTimer.x - kTimer.width - 2.0f * kSideInset, 3.0f}),
           kTealDim);
  engine::ui::Text& timer = AddLabel(AddElement(hud, "Countdown", kTimer), "", 84.0f, kTitle, true);
  match.timerText = &timer;
  engine::ui::Text& waiting =
      AddLabel(AddElement(hud, "Waiting", kWaiting), "Waiting for the opponent...", 32.0f, kMuted);
  waiting.gameObject().SetActive(false);
  match.waitForEnemy = &waiting.gameObject();

  engine::Ref<GameObject> label(timer.gameObject());
  auto& normal = AddFeedback(feedbacks, "Timer Tick");
  normal.AddStep<engine::ScalePunchStep>(label, Vec3{0.08f, 0.08f, 0.0f}, 0.18f);
  match.Feedback_timer_normal = &normal;
  auto& warning = AddFeedback(feedbacks, "Timer Warning Tick");
  warning.AddStep<engine::ScalePunchStep>(label, Vec3{0.3f, 0.3f, 0.0f}, 0.3f);
  match.Feedback_timer_warning = &warning;
}

// The phase sequences: the build phase is announced and the hand dealt once its banner is up;
// a battle starts after a short hold.
void BuildPhaseFeedbacks(GameObject& feedbacks, GameplayManager& match) {
  auto& build = AddFeedback(feedbacks, "Build Phase");
  engine::Ref<GameplayManager> matchRef(match);
  build.AddStep<engine::ActionStep>([matchRef] {
    AnnouncementManager* banners = AnnouncementManager::Instance();
    if (banners == nullptr || !matchRef) return;
    banners->ShowAnnouncement(fmt::format("Round {}", matchRef->CurrentRound()), "Build your ship", kTeal,
                              kTitle, 1.6f);
  });
  build.AddStep<engine::WaitStep>(0.8f);
  match.Feedback_BuildPhase = &build;

  auto& battle = AddFeedback(feedbacks, "Battle Phase");
  battle.AddStep<engine::WaitStep>(0.4f);
  match.Feedback_BattlePhase = &battle;
}

// The bands ease in when the match begins.
void BuildIntro(engine::Scene& scene, GameObject& enemyBand, GameObject& playerBand, GameplayManager& match) {
  GameObject& intro = scene.CreateObject("Intro");
  auto& top = intro.CreateChild("Enemy Band In").AddComponent<engine::UiTransition>();
  top.SetTarget(engine::Ref<GameObject>(enemyBand));
  top.steps = {engine::UiTransitionStep::Move({0.0f, -60.0f, 0.0f}, {}, 0.45f),
               engine::UiTransitionStep::Fade(0.0f, 1.0f, 0.35f)};
  auto& bottom = intro.CreateChild("Player Band In").AddComponent<engine::UiTransition>();
  bottom.SetTarget(engine::Ref<GameObject>(playerBand));
  bottom.steps = {engine::UiTransitionStep::Move({0.0f, 60.0f, 0.0f}, {}, 0.45f),
                  engine::UiTransitionStep::Fade(0.0f, 1.0f, 0.35f)};
  match.Transition_intro = &intro;
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
  if (auto* renderer = scene.world().GetSubsystem<engine::Renderer>()) renderer->SetClearColor(kSpace);

  // Read first: a bad file stops here, before anything is made.
  const Content::ShipContent ships = Content::LoadShipContent(engine::ContentRoot() / "ships.json");
  const Content::MatchSettings settings = Content::LoadMatchSettings(engine::ContentRoot() / "match.json");
  const auto* registry = Helper::SOReferenceProvider::Instance();
  const int handSize = registry != nullptr ? registry->ShapesCount() : 3;

  // A record without a deck yet plays with the catalogue's starting modules, which the deck
  // stores into the record the same way.
  SaveSystem::UserDataBlob& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  if (record.PlayerDeck.empty() && registry != nullptr && registry->ShapesDB() != nullptr) {
    for (const int id : registry->ShapesDB()->GetStartingModuleIds()) record.PlayerDeck.push_back(id);
  }

  GameObject& camera = scene.CreateObject("Main Camera");
  camera.AddComponent<engine::Camera>().orthographicSize = kOrthographicSize;
  BuildStars(scene, {kHalfWidth, kOrthographicSize});

  GameObject& enemyObject = scene.CreateObject("Enemy Ship");
  enemyObject.transform().SetLocalPosition({0.0f, WorldY(kEnemyShipY), 0.0f});
  const Drovane::BuiltShip enemy =
      Drovane::BuildShip(enemyObject, ships.enemy, FactionType::Enemy, Drovane::EnemyShipLook());
  GameObject& playerObject = scene.CreateObject("Player Ship");
  playerObject.transform().SetLocalPosition({0.0f, WorldY(kPlayerShipY), 0.0f});
  const Drovane::BuiltShip player =
      Drovane::BuildShip(playerObject, ships.player, FactionType::Player, Drovane::PlayerShipLook());

  HandLayout handLayout;
  handLayout.centre = {0.0f, WorldY(kHandY), 0.0f};
  handLayout.slotSpacing = 3.1f;
  handLayout.slotSize = {2.8f, 2.3f};
  ShapeManager& hand = BuildHand(scene, *player.ship, handSize, handLayout);
  RecyclerLayout recyclerLayout;
  recyclerLayout.centre = {0.0f, WorldY(kRecyclerY), 0.0f};
  recyclerLayout.size = kRecyclerSize;
  recyclerLayout.captionSize = 44.0f;
  GameObject& recycler = BuildRecycler(scene, recyclerLayout);
  recycler.SetActive(false);

  GameObject& matchObject = scene.CreateObject("GameplayManager");
  auto& match = matchObject.AddComponent<GameplayManager>();
  settings.ApplyTo(match);
  match.shapeManager = &hand;
  match.playerShip = player.ship;
  match.enemyShip = enemy.ship;
  match.recycler = &recycler;
  matchObject.AddComponent<DebugHelper>();

  GameObject& hud = scene.CreateObject("Hud");
  hud.AddComponent<engine::ui::Canvas>().sortingOrder = kHudOrder;
  const SideHud enemyHud = BuildEnemyHud(hud);
  const SideHud playerHud = BuildPlayerHud(hud);
  match.txt_name_opp = enemyHud.name;
  match.txt_lvl_opp = enemyHud.level;
  match.txt_name_plyr = playerHud.name;
  match.txt_lvl_plyr = playerHud.level;
  match.scoreParent_enemy = enemyHud.markers;
  match.scoreParent_player = playerHud.markers;
  match.scorePointTemplate = MakeScorepointTemplate();
  for (engine::ui::FillBar* bar : playerHud.bars) match.hPBars_player.emplace_back(bar);
  for (engine::ui::FillBar* bar : enemyHud.bars) match.hPBars_enemy.emplace_back(bar);
  if (ShipHealthHandler* health = player.ship->HealthHandler()) health->shieldBar = playerHud.shield;
  if (ShipHealthHandler* health = enemy.ship->HealthHandler()) health->shieldBar = enemyHud.shield;
  match.playerReady = &BuildReadyChip(hud, "Player Ready", kPlayerShipY, kTeal);
  match.EnemyReady = &BuildReadyChip(hud, "Enemy Ready", kEnemyShipY, kEnemyAccent);

  GameObject& feedbacks = matchObject.CreateChild("Feedbacks");
  BuildCountdown(hud, feedbacks, match);
  BuildPhaseFeedbacks(feedbacks, match);
  BuildIntro(scene, *enemyHud.band, *playerHud.band, match);

  // The build controls, hidden until the hand is dealt.
  GameObject& controls = hud.CreateChild("Build Controls");
  controls.AddComponent<engine::ui::RectTransform>().Stretch();
  engine::ui::Button& reroll =
      AddBlockButton(controls, "Reroll Button", kRerollButton, "Reroll", kAmberButton);
  hand.rerollCostText = &ButtonLabel(reroll);
  engine::Ref<ShapeManager> handRef(hand);
  reroll.onClick().Add([handRef] {
    if (ShapeManager* shapes = handRef.get()) shapes->RerollShapes();
  });
  engine::ui::Button& ready = AddBlockButton(controls, "Ready Button", kReadyButton, "READY", kTealButton);
  engine::Ref<GameplayManager> matchRef(match);
  ready.onClick().Add([matchRef] {
    if (GameplayManager* running = matchRef.get()) running->SetPlayerReady();
  });
  controls.SetActive(false);
  match.playerBuildOptions = &controls;
  hand.recycleCostText = &AddLabel(AddElement(hud, "Sale", kSaleLabel), "", 38.0f, kAmber, true);
  hand.recycleCostText->inlineSpriteColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
  BuildModuleInfo(hud, hand, kModuleInfo);

  engine::ui::RectTransform& caption = AddElement(hud, "Battle Caption", kBattleCaption);
  AddLabel(AddElement(caption.gameObject(), "Title", {0.0f, 40.0f, engine::kCanvasWidth, 110.0f}), "BATTLE",
           104.0f, kTealDim, true);
  AddLabel(AddElement(caption.gameObject(), "Hint", {0.0f, 170.0f, engine::kCanvasWidth, 50.0f}),
           "Your modules work on their own.", 34.0f, kMuted);
  matchObject.AddComponent<BattleCaption>().caption = &caption.gameObject();

  auto& effects = matchObject.AddComponent<MatchEffects>();
  effects.destroyed = MakeDestructionBurst("Hull Destroyed", kAmber);
  for (auto* ship : {player.ship, enemy.ship}) {
    if (ShipHealthHandler* health = ship->HealthHandler()) health->fx_onDestroy = effects.destroyed.get();
  }

  GameObject& texts = scene.CreateObject("Floating Texts");
  texts.AddComponent<engine::ui::Canvas>().sortingOrder = kFloatingTextOrder;
  texts.AddComponent<FloatingTextManager>().floatingTextTemplate = MakeFloatingTextTemplate();

  GameObject& banners = scene.CreateObject("Banners");
  banners.AddComponent<engine::ui::Canvas>().sortingOrder = kBannerOrder;
  auto& announcements = banners.AddComponent<AnnouncementManager>();
  announcements.announcementTemplate = MakeAnnouncementTemplate();
  announcements.announcementParent = &AddElement(banners, "Place", kBanners).gameObject();

  BuildPause(scene, *enemyHud.band);
  BuildResultPanel(scene);
}

}  // namespace Kelvora
