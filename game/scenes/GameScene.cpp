/*
 * Assembles the match scene in code, from the world's objects to the overlays, and connects them.
 * BuildGameScene takes its content from the registry and stops early if there is none. It then
 * builds the camera and ships, the hand and the recycler, the GameplayManager, and after that the
 * pieces whose pointers or handlers the manager stores. The helpers above it each build one such
 * piece. Work that belongs to a later moment, such as choosing the opponent's record or announcing
 * a round, is left in handlers that run during the match. Order matters, since many steps use what
 * earlier ones returned.
 */
#include "game/scenes/GameScene.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/BurstEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Renderer.h"
#include "engine/tween/UiTransition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/build/ShapeManager.h"
#include "game/combat/WeaponsDB.h"
#include "game/content/GameContent.h"
#include "game/content/PlayRecordContent.h"
#include "game/core/EventSubscription.h"
#include "game/core/OpponentChoice.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/AnnouncementManager.h"
#include "game/match/AnnouncementTemplate.h"
#include "game/match/DebugHelper.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchPauseCard.h"
#include "game/match/ProgressionDBSO.h"
#include "game/match/ScorepointTemplate.h"
#include "game/opponent/EnemyAI.h"
#include "game/opponent/PlayerMoveRecorder.h"
#include "game/production/EnemySpawner.h"
#include "game/scenes/BattleSpeedButton.h"
#include "game/scenes/BuildPhaseParts.h"
#include "game/scenes/GameOverScreen.h"
#include "game/scenes/GameSceneLayout.h"
#include "game/scenes/ShipBuilder.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/scenes/UnitCardRow.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/FTUETrigger.h"
#include "game/ship/SpaceShip.h"
#include "game/ui/FloatingTextManager.h"
#include "game/ui/FloatingTextTemplate.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

using engine::CanvasRect;
using engine::GameObject;
using engine::Vec3;
using engine::ui::HorizontalAlignment;
using namespace Ui;
using namespace BuildPhaseParts;

constexpr GameSceneLayout kLayout{};
// The opponent's name until one has been matched, in the header and on the game-over screen.
constexpr const char* kOpponentPlaceholder = "Opponent";

// The effect templates the motherships' health handlers place from the pool; they live as long
// as the match.
class MatchEffects : public engine::Component {
 public:
  // Owned here, while the health handlers are given the bare pointer. This component must
  // therefore stay for as long as a ship can still be destroyed.
  std::unique_ptr<engine::Prefab<GameObject>> destroyed;
};

// A hull's last hit: a wide ring and a spray of sparks over the ship, in its side's colour.
std::unique_ptr<engine::Prefab<GameObject>> MakeDestructionBurst(const std::string& name, Color colour) {
  // The colour is captured by value because the recipe outlives this call.
  return std::make_unique<engine::Prefab<GameObject>>(name, [colour](GameObject& root) -> GameObject& {
    auto& burst = root.AddComponent<engine::BurstEffect>();
    burst.duration = 0.9f;
    burst.color = colour;
    burst.ringStartRadius = 0.6f;
    burst.ringEndRadius = 5.2f;
    burst.sparkCount = 14;
    burst.sparkDistance = 4.4f;
    burst.sparkSize = 0.8f;
    burst.sortingOrder = kLayout.orders.burst;
    return root;
  });
}

// Shows its object during battles only.
class BattleCaption : public engine::Component {
 public:
  // The caption is a different object from the one this component sits on. If they were the same,
  // hiding it would disable the component, end its subscription and leave nothing to show it
  // again.
  engine::Ref<GameObject> caption;

  // Hidden from the start, because no event comes to say that the first battle has not begun.
  void Awake() override { Show(false); }
  // The subscription lasts from enable to disable, so a disabled component hears nothing. Enabling
  // it again does not look up the current phase: the caption stays as it was until the next
  // change.
  void OnEnable() override {
    phaseChanged_ = EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                      Callback::Bind(this, &BattleCaption::OnPhase));
  }
  void OnDisable() override { phaseChanged_.Reset(); }

 private:
  void OnPhase(const std::any& arg) {
    // The pointer form of any_cast gives null for another type, so an event with an unexpected
    // argument leaves the caption alone instead of throwing.
    if (const auto* phase = std::any_cast<GameplayPhases>(&arg)) Show(*phase == GameplayPhases::Battle);
  }
  void Show(bool shown) { engine::SetActive(caption, shown); }

  EventSubscription phaseChanged_;
};

// What the builders of one side's HUD hand back to BuildGameScene. The pointers own nothing: the
// objects belong to the scene, and this struct is needed only while the scene is being wired.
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
  constexpr GameSceneLayout::Bars layout = kLayout.bars;
  constexpr float kInset = GameSceneLayout::kSideInset;
  constexpr float kWidth = GameSceneLayout::Bars::Width();
  // Health stages count from zero, so there is one more of them than the highest stage number.
  constexpr int kStages = Drovane::kMaxHealthStage + 1;
  // The gaps are taken off before the width is shared out. With a width of 1000, a gap of 10 and
  // three stages, a segment is (1000 - 20) / 3 = 326.7 wide; the second starts 336.7 after the
  // first and the third ends exactly at 1000.
  const float segment = (kWidth - static_cast<float>(kStages - 1) * layout.gap) / static_cast<float>(kStages);
  for (int stage = 0; stage < kStages; ++stage) {
    engine::ui::RectTransform& element = AddElement(
        canvas, side + " Hull " + std::to_string(stage + 1),
        {kInset + static_cast<float>(stage) * (segment + layout.gap), top, segment, layout.height});
    auto& bar = element.gameObject().AddComponent<engine::ui::FillBar>();
    bar.backgroundColor = kBarTrack;
    bar.SetFillColor(hull);
    // Stages not yet reached are whole.
    bar.SetFill(1.0f);
    // The index in this list is the stage number, and BuildGameScene passes the bars on to the
    // match in the same order.
    hud.bars.push_back(&bar);
  }
  // The shield bar spans the full width, under the hull segments whatever their number. It is
  // returned separately because it goes to the ship's health handler and not to the match.
  engine::ui::RectTransform& shield =
      AddElement(canvas, side + " Shield",
                 {kInset, top + layout.height + layout.shieldGap, kWidth, layout.shieldHeight});
  auto& bar = shield.gameObject().AddComponent<engine::ui::FillBar>();
  bar.backgroundColor = layout.shieldTrack;
  bar.SetFillColor(kLayout.palette.shieldBar);
  hud.shield = &bar;
}

// The round markers of a side, in a row from the right edge of `rect`.
GameObject& BuildMarkerRow(GameObject& parent, const std::string& name, CanvasRect rect) {
  // The row is created empty. The layout group places whatever markers are added later, so no
  // positions are worked out here.
  engine::ui::RectTransform& row = AddElement(parent, name, rect);
  auto& layout = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  layout.spacing = kLayout.bands.markerSpacing;
  layout.childHorizontalAlignment = HorizontalAlignment::Right;
  layout.childVerticalAlignment = engine::ui::VerticalAlignment::Middle;
  return row.gameObject();
}

// The band's name, level and round markers.
void BuildBandContents(GameObject& band, const GameSceneLayout::Band& layout, const std::string& side,
                       const std::string& name, Color levelColour, SideHud& hud) {
  // The name shows its start text at once, while the level stays empty until the match fills it
  // in.
  hud.name = &AddLabel(AddElement(band, "Name", layout.name.rect), name, layout.name.size, kTitle, true,
                       HorizontalAlignment::Left);
  hud.level = &AddLabel(AddElement(band, "Level", layout.level.rect), "", layout.level.size, levelColour,
                        false, HorizontalAlignment::Left);
  hud.markers = &BuildMarkerRow(band, side + " Score", layout.markers);
}

// The band is a panel with a rule along its bottom edge. The bars are added to the canvas and not
// to the band, so the intro, which moves and fades the band, leaves them in place.
SideHud BuildEnemyHud(GameObject& canvas) {
  constexpr GameSceneLayout::Bands bands = kLayout.bands;
  SideHud hud;
  engine::ui::RectTransform& band = AddElement(canvas, "Enemy Band", bands.enemy.rect);
  hud.band = &band.gameObject();
  AddPanel(band, bands.enemyFace);
  AddPanel(
      AddElement(band.gameObject(), "Rule",
                 {0.0f, bands.enemy.rect.height - bands.enemyRule, engine::kCanvasWidth, bands.enemyRule}),
      kLayout.palette.enemyShade);
  BuildBandContents(band.gameObject(), bands.enemy, "Enemy", kOpponentPlaceholder,
                    kLayout.palette.enemyAccent, hud);
  BuildBars(canvas, "Enemy", kLayout.bars.enemyTop, kLayout.palette.enemyAccent, hud);
  return hud;
}

// The mirror of the enemy's side: bars first, then the band. This band has neither a face nor a
// rule of its own, so its texts stand directly on the scene.
SideHud BuildPlayerHud(GameObject& canvas) {
  SideHud hud;
  BuildBars(canvas, "Player", kLayout.bars.playerTop, kLayout.palette.hullBar, hud);
  engine::ui::RectTransform& band = AddElement(canvas, "Player Band", kLayout.bands.player.rect);
  hud.band = &band.gameObject();
  BuildBandContents(band.gameObject(), kLayout.bands.player, "Player", "You", kTeal, hud);
  return hud;
}

// A "READY" chip, hidden until that side is ready.
GameObject& BuildReadyChip(GameObject& canvas, const std::string& name, const GameSceneLayout::Label& place,
                           Color accent) {
  constexpr GameSceneLayout::ReadyChip layout = kLayout.readyChip;
  const CanvasRect rect = place.rect;
  engine::ui::RectTransform& chip = AddElement(canvas, name, rect);
  AddPanel(chip, layout.face);
  // A strip along the chip's bottom edge: it starts `edge` units above the bottom and is as tall
  // as that, so it ends flush.
  AddPanel(AddElement(chip.gameObject(), "Edge", {0.0f, rect.height - layout.edge, rect.width, layout.edge}),
           accent);
  AddLabel(AddStretched(chip.gameObject(), "Label"), "READY", place.size, accent, true);
  chip.gameObject().SetActive(false);
  return chip.gameObject();
}

// Each sequence gets a child object of its own, so it can be found by name and does not share an
// object with another player.
engine::FeedbackPlayer& AddFeedback(GameObject& parent, const std::string& name) {
  return parent.CreateChild(name).AddComponent<engine::FeedbackPlayer>();
}

// A full-screen dim with a card on it; the card's object is returned.
engine::ui::RectTransform& BuildOverlay(engine::Scene& scene, const std::string& name, CanvasRect card,
                                        GameObject*& overlay) {
  // The canvas is on the root and the dim is a child of it. The caller gets the dim through
  // `overlay`, and hiding that hides the card too while the canvas object stays active.
  GameObject& root = scene.CreateObject(name + " Overlay");
  root.AddComponent<engine::ui::Canvas>().sortingOrder = kLayout.orders.overlays;
  engine::ui::RectTransform& dim = AddStretched(root, name);
  // The dim takes the finger, so nothing under it can be pressed.
  dim.gameObject().AddComponent<engine::ui::Image>().SetColor(kLayout.overlay.dim);
  engine::ui::RectTransform& face = AddElement(dim.gameObject(), "Card", card);
  AddPanel(face, kPanel);
  AddPanel(AddElement(face.gameObject(), "Rule", {0.0f, 0.0f, card.width, kLayout.overlay.rule}), kTeal);
  overlay = &dim.gameObject();
  return face;
}

// The pause control in the opponent's band and the card it opens: resume, or leave the match.
void BuildPause(engine::Scene& scene, GameObject& hud) {
  constexpr GameSceneLayout::PauseCard layout = kLayout.pause;
  constexpr GameSceneLayout::Buttons buttons = kLayout.buttons;
  // Filled in by BuildOverlay, which returns the card itself.
  GameObject* overlay = nullptr;
  engine::ui::RectTransform& card = BuildOverlay(scene, "Pause", layout.card, overlay);
  AddLabel(AddElement(card.gameObject(), "Title", layout.title.rect), "PAUSED", layout.title.size, kTitle,
           true);
  engine::ui::Button& resume =
      AddBlockButton(card.gameObject(), "Resume Button", layout.resume, "RESUME", buttons.primary);
  engine::ui::Button& leave =
      AddBlockButton(card.gameObject(), "Leave Button", layout.leave, "LEAVE MATCH", buttons.leave);
  // The button's rectangle is relative to `hud`, which is the enemy's band here, so the button
  // moves and fades with the band in the intro.
  engine::ui::Button& pause =
      AddPaddedButton(hud, "Pause Button", layout.button, layout.face, "II", buttons.pause);
  engine::ui::Button& help = AddBlockButton(card.gameObject(), kHelpButton, layout.help, "?", buttons.pause);
  // The help button does not get a click handler here; it is handed to the trigger component
  // instead.
  card.gameObject().AddComponent<Shell::FTUETrigger>().btnTrigger = &help;

  // The control has an object of its own, since the card starts hidden: a component on the card
  // would be inactive just when the pause button needs it.
  auto& control = scene.CreateObject("Pause Control").AddComponent<MatchPauseCard>();
  control.card = overlay;
  overlay->SetActive(false);
  // The three handlers share this Ref by copy and test it, so a tap does nothing once the control
  // is gone.
  engine::Ref<MatchPauseCard> self(control);
  pause.onClick().Add([self] {
    if (MatchPauseCard* pauseCard = self.get()) pauseCard->Open();
  });
  resume.onClick().Add([self] {
    if (MatchPauseCard* pauseCard = self.get()) pauseCard->Resume();
  });
  leave.onClick().Add([self] {
    if (MatchPauseCard* pauseCard = self.get()) pauseCard->Leave();
  });
}

// The countdown label in the middle strip, between two thin rules, with its tick sequences.
void BuildCountdown(GameObject& hud, GameObject& feedbacks, GameplayManager& match) {
  constexpr GameSceneLayout::Countdown layout = kLayout.countdown;
  constexpr CanvasRect kTimer = layout.timer.rect;
  constexpr float kInset = GameSceneLayout::kSideInset;
  // Both rules stop one inset short of the timer and of the screen's edge, at half the timer's
  // height. With an inset of 40 and a timer from 400 to 680 on the 1080 wide canvas, the left rule
  // runs from 40 to 360 and the right one from 720 to 1040.
  AddPanel(AddElement(hud, "Rule Left",
                      {kInset, kTimer.y + kTimer.height / 2.0f, kTimer.x - 2.0f * kInset, layout.rule}),
           kTealDim);
  AddPanel(AddElement(hud, "Rule Right",
                      {kTimer.x + kTimer.width + kInset, kTimer.y + kTimer.height / 2.0f,
                       engine::kCanvasWidth - kTimer.x - kTimer.width - 2.0f * kInset, layout.rule}),
           kTealDim);
  engine::ui::Text& timer =
      AddLabel(AddElement(hud, "Countdown", kTimer), "", layout.timer.size, kTitle, true);
  // The label is made empty; the match has the pointer and writes the time into it.
  match.timerText = &timer;
  constexpr GameSceneLayout::Label kWaiting = kLayout.readyChip.waiting;
  engine::ui::Text& waiting = AddLabel(AddElement(hud, "Waiting", kWaiting.rect),
                                       "Waiting for the opponent...", kWaiting.size, kMuted);
  // Hidden here, and handed to the match, which can then show it during a wait.
  waiting.gameObject().SetActive(false);
  match.waitForEnemy = &waiting.gameObject();

  // Both tick sequences punch this same label. The warning is the stronger and longer of the two,
  // 0.3 over 0.3 seconds against 0.08 over 0.18, so it stands out from a normal tick.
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
    // The banner manager is looked up when the step runs and not when it is built, because
    // BuildGameScene creates it after this sequence. The round number is read at that moment too,
    // so one sequence serves each round. Without a banner manager or a match the step just
    // returns.
    AnnouncementManager* banners = AnnouncementManager::Instance();
    if (banners == nullptr || !matchRef) return;
    banners->ShowAnnouncement(fmt::format("Round {}", matchRef->CurrentRound()), "Build your ship", kTeal,
                              kTitle, 1.6f);
  });
  // This wait is the sequence's last step, so it sets how long the sequence lasts after the
  // announcement.
  build.AddStep<engine::WaitStep>(0.8f);
  match.Feedback_BuildPhase = &build;

  auto& battle = AddFeedback(feedbacks, "Battle Phase");
  battle.AddStep<engine::WaitStep>(0.4f);
  match.Feedback_BattlePhase = &battle;
}

// The bands ease in when the match begins.
void BuildIntro(engine::Scene& scene, GameObject& enemyBand, GameObject& playerBand, GameplayManager& match) {
  GameObject& intro = scene.CreateObject("Intro");
  // The offsets are mirrored: the enemy's band comes from -60 and the player's from 60, each to
  // its own place in 0.45 seconds. The fade is a little shorter, so a band is fully visible by the
  // time it settles.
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

// The match's own music player: it stops when the scene goes, so each scene that wants music
// brings its own and two never overlap.
void BuildMusic(engine::Scene& scene) {
  const auto* audio = scene.world().GetSubsystem<engine::AudioSystem>();
  GameObject& music = scene.CreateObject("Music");
  music.AddComponent<engine::AudioSource>().volume = kLayout.music.volume;
  // A world without an audio system is accepted: the player is still made, with no clip, and the
  // rest of the scene does not depend on it.
  music.AddComponent<BGMPlayer>().bgm = audio != nullptr ? audio->clips().Find(kLayout.music.clip) : nullptr;
}

// One of the player's own recorded games, read afresh (a match may have added one) and drawn from
// the shared source; null, with an error, when none can be read.
std::shared_ptr<const Drovane::PlayRecordSO> DrawOwnRecord(const Content::PlayRecordRules& rules) {
  std::vector<Drovane::PlayRecordSO> own = Content::LoadOwnRecords(OwnRecordsFolder(), rules);
  // The empty list has to be handled before the draw, as there would be no index to draw from.
  if (own.empty()) {
    engine::Log::Error("No recorded games of your own in {}: a shipped one is replayed instead",
                       OwnRecordsFolder().string());
    return nullptr;
  }
  // The count itself is passed as the upper limit, which the draw must leave out: three records
  // give an index of 0, 1 or 2.
  const int index = engine::Random::Shared().Range(0, static_cast<int>(own.size()));
  // The chosen record is moved out because the list is thrown away on return, which spares copying
  // a whole game.
  return std::make_shared<const Drovane::PlayRecordSO>(std::move(own[static_cast<std::size_t>(index)]));
}

// The enemy is played by a recorded game, replayed from the match's start; the scripted waves
// stand by, disabled, for a match without a record to replay. The carriers both sides fire are
// copies kept by the registry's weapon catalogue, made before the first battle and handed back
// when a battle's field is cleared, so no round leaves one in flight.
Drovane::Gameplay::EnemyAI& BuildCombat(engine::Scene& scene, const Helper::SOReferenceProvider& registry,
                                        const Content::SceneContent& content, GameObject& enemyShip,
                                        GameplayManager& match) {
  // The spawner sits on the enemy's ship but is switched off at once, so it does nothing by
  // itself. The opponent receives it as its fallback.
  auto& waves = enemyShip.AddComponent<Drovane::Gameplay::EnemySpawner>();
  waves.wavesConfig = content.enemyWaves;
  waves.SetEnabled(false);
  auto& opponent = scene.CreateObject("Enemy AI").AddComponent<Drovane::Gameplay::EnemyAI>();
  opponent.fallbackWaves = &waves;
  engine::Ref<Drovane::Gameplay::EnemyAI> opponentRef(opponent);
  // The choice is made when the match starts, not when the scene is built, so it uses the opponent
  // choice as it stands then. The rules are copied into the handler, so it does not depend on
  // `content` later.
  match.OnMatchStarting.Add([opponentRef, rules = content.recordRules] {
    Drovane::Gameplay::EnemyAI* playback = opponentRef.get();
    if (playback == nullptr) return;
    if (OpponentChoice::Current().OwnRecords) {
      // When no own record can be drawn the result is null and control falls through to the plain
      // Init below, the same path as when own records were not asked for.
      if (std::shared_ptr<const Drovane::PlayRecordSO> own = DrawOwnRecord(rules)) {
        playback->Init(std::move(own));
        return;
      }
    }
    playback->Init();
  });

  engine::World& world = scene.world();
  const Drovane::WeaponsDB* weapons = registry.WeaponsDB();
  // Without a weapon catalogue there is nothing to prewarm or hand back, but the opponent is still
  // returned and the match can be built.
  if (weapons == nullptr) return opponent;
  engine::ObjectPool& pool = engine::ObjectPool::Of(world);
  weapons->PrewarmAll(pool);
  // The handler keeps a pointer to the catalogue and a reference to the world's pool, so both must
  // outlast the match. It is added after the prewarming, once the pool has been fetched.
  match.OnCombatCleared.Add([weapons, &pool] { weapons->ReturnAllInFlight(pool); });
  return opponent;
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
  if (auto* renderer = scene.world().GetSubsystem<engine::Renderer>()) renderer->SetClearColor(kSpace);

  // The content was read and checked at boot and is kept by the registry.
  const auto* registry = Helper::SOReferenceProvider::Instance();
  // A missing registry and a registry without content end up as the same null, and the early
  // return covers both. Past it neither pointer can be null, which is what lets them be
  // dereferenced further down.
  const Content::SceneContent* content = registry != nullptr ? registry->SceneContent() : nullptr;
  if (content == nullptr) {
    engine::Log::Error("GameScene: no content was loaded at boot; the scene stays empty");
    return;
  }
  const Content::ShipContent& ships = content->ships;
  const MatchSettings& settings = content->match;
  const int handSize = registry != nullptr ? registry->ShapesCount() : 3;
  constexpr GameSceneLayout::Camera view = kLayout.camera;
  constexpr GameSceneLayout::Ships shipPlaces = kLayout.ships;

  GameObject& camera = scene.CreateObject("Main Camera");
  // The view's size also sets the reach of the star field, so the stars fill exactly what the
  // camera shows.
  camera.AddComponent<engine::Camera>().orthographicSize = view.OrthographicSize();
  BuildStars(scene, {view.HalfWidth(), view.OrthographicSize()});

  GameObject& enemyObject = scene.CreateObject("Enemy Ship");
  // The layout gives heights in canvas units, and WorldY turns them into world positions. The
  // ships, the hand and the recycler all go through it, so they line up with the HUD.
  enemyObject.transform().SetLocalPosition({0.0f, view.WorldY(shipPlaces.enemyY), 0.0f});
  const Drovane::BuiltShip enemy =
      Drovane::BuildShip(enemyObject, ships.enemy, FactionType::Enemy, Drovane::EnemyShipLook());
  GameObject& playerObject = scene.CreateObject("Player Ship");
  playerObject.transform().SetLocalPosition({0.0f, view.WorldY(shipPlaces.playerY), 0.0f});
  Drovane::ShipLook playerLook = Drovane::PlayerShipLook();
  // Ships live in world units, so the smallest tap size is converted from canvas units. At 100
  // canvas units to one world unit, for example, a target of 150 would become 1.5.
  playerLook.minTapSize = GameSceneLayout::kMinTapTarget / view.canvasPerWorld;
  const Drovane::BuiltShip player =
      Drovane::BuildShip(playerObject, ships.player, FactionType::Player, playerLook);

  // The drag offset is not set here, so the held shape keeps the default of one world unit above
  // the finger.
  HandLayout handLayout;
  handLayout.centre = {0.0f, view.WorldY(kLayout.hand.centreY), 0.0f};
  handLayout.slotSpacing = kLayout.hand.slotSpacing;
  handLayout.slotSize = kLayout.hand.slotSize;
  // The player's ship must be built before this, since the hand deals its shapes for that ship.
  ShapeManager& hand = BuildHand(scene, *player.ship, handSize, handLayout);
  RecyclerLayout recyclerLayout;
  recyclerLayout.centre = {0.0f, view.WorldY(kLayout.recycler.centreY), 0.0f};
  recyclerLayout.size = kLayout.recycler.size;
  recyclerLayout.captionSize = kLayout.recycler.captionSize;
  GameObject& recycler = BuildRecycler(scene, recyclerLayout);
  // Hidden until needed; the match gets its pointer below.
  recycler.SetActive(false);

  GameObject& matchObject = scene.CreateObject("GameplayManager");
  // The manager comes after the ships and the hand, which it refers to, and before the combat and
  // HUD steps, which write their own pieces into it.
  auto& match = matchObject.AddComponent<GameplayManager>();
  match.settings = settings;
  match.shapeManager = &hand;
  match.playerShip = player.ship;
  match.enemyShip = enemy.ship;
  match.recycler = &recycler;
  matchObject.AddComponent<DebugHelper>();
  // The opponent is kept for the end of the build, where the game-over screen needs it.
  Drovane::Gameplay::EnemyAI& opponent = BuildCombat(scene, *registry, *content, enemyObject, match);

  GameObject& hud = scene.CreateObject("Hud");
  hud.AddComponent<engine::ui::Canvas>().sortingOrder = kLayout.orders.hud;
  const SideHud enemyHud = BuildEnemyHud(hud);
  const SideHud playerHud = BuildPlayerHud(hud);
  match.txt_name_opp = enemyHud.name;
  match.txt_lvl_opp = enemyHud.level;
  match.txt_name_plyr = playerHud.name;
  match.txt_lvl_plyr = playerHud.level;
  match.scoreParent_enemy = enemyHud.markers;
  match.scoreParent_player = playerHud.markers;
  match.scorePointTemplate = MakeScorepointTemplate();
  // Added in stage order from left to right, so an index means the same health stage on both
  // sides.
  for (engine::ui::FillBar* bar : playerHud.bars) match.hPBars_player.emplace_back(bar);
  for (engine::ui::FillBar* bar : enemyHud.bars) match.hPBars_enemy.emplace_back(bar);
  // The shield bar belongs to the ship's health handler, which drives it directly. A ship without
  // a handler is passed over and its bar is simply left unconnected.
  if (ShipHealthHandler* health = player.ship->HealthHandler()) health->shieldBar = playerHud.shield;
  if (ShipHealthHandler* health = enemy.ship->HealthHandler()) health->shieldBar = enemyHud.shield;
  match.playerReady = &BuildReadyChip(hud, "Player Ready", kLayout.readyChip.player, kTeal);
  match.EnemyReady =
      &BuildReadyChip(hud, "Enemy Ready", kLayout.readyChip.enemy, kLayout.palette.enemyAccent);

  GameObject& feedbacks = matchObject.CreateChild("Feedbacks");
  BuildCountdown(hud, feedbacks, match);
  BuildPhaseFeedbacks(feedbacks, match);
  // The bands are passed as references, so both HUD sides have to be complete before the intro is
  // made.
  BuildIntro(scene, *enemyHud.band, *playerHud.band, match);

  // The build controls, hidden until the hand is dealt.
  GameObject& controls = hud.CreateChild("Build Controls");
  // Stretched over the whole canvas, so the layout's rectangles for the buttons can be used in it
  // unchanged.
  controls.AddComponent<engine::ui::RectTransform>().Stretch();
  engine::ui::Button& reroll =
      AddBlockButton(controls, "Reroll Button", kLayout.controls.reroll, "Reroll", kLayout.buttons.reroll);
  // The button's own label doubles as the price text, so the hand can write the cost where
  // "Reroll" stands at first.
  hand.rerollCostText = &ButtonLabel(reroll);
  // No click handler is added to this button here because AddPriceLook already binds it to the
  // hand's reroll; a second one would reroll twice for one tap.
  AddPriceLook(reroll, hand, kLayout.controls.refusedFlash, kLayout.controls.refusedTime,
               kLayout.controls.refusedWince);
  engine::ui::Button& ready =
      AddBlockButton(controls, "Ready Button", kLayout.controls.ready, "READY", kLayout.buttons.primary);
  engine::Ref<GameplayManager> matchRef(match);
  ready.onClick().Add([matchRef] {
    if (GameplayManager* running = matchRef.get()) running->SetPlayerReady();
  });
  // Switched off once its children are in place, and then given to the match as a single object,
  // so both buttons appear and vanish together.
  controls.SetActive(false);
  match.playerBuildOptions = &controls;
  constexpr GameSceneLayout::Coins coins = kLayout.coins;
  BuildCoinBalance(hud, coins.chip, coins.iconInset, coins.amountSize);
  hand.recycleCostText = &AddLabel(AddElement(hud, "Sale", coins.sale), "", coins.saleSize, kAmber, true,
                                   HorizontalAlignment::Left);
  // White keeps a sprite inside the text in its own colours, while the letters around it stay
  // amber.
  hand.recycleCostText->inlineSpriteColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
  BuildModuleInfo(hud, hand, kLayout.moduleInfo);

  constexpr GameSceneLayout::BattleCaption battle = kLayout.battleCaption;
  engine::ui::RectTransform& caption = AddElement(hud, "Battle Caption", battle.rect);
  AddLabel(AddElement(caption.gameObject(), "Title", battle.title.rect), "BATTLE", battle.title.size,
           kTealDim, true);
  AddLabel(AddElement(caption.gameObject(), "Hint", battle.hint.rect), "Your modules work on their own.",
           battle.hint.size, kMuted);
  // Added to the match object and not to the caption, which this component hides as soon as it
  // wakes.
  matchObject.AddComponent<BattleCaption>().caption = &caption.gameObject();
  // Drawn one step above the HUD. The spawner it returns is needed right below, where the recorder
  // watches it.
  Drovane::Gameplay::PlayerUnitSpawner& production = BuildUnitProduction(
      scene, hud, match, content->production, caption.gameObject(), kLayout.orders.hud + 1);
  // In record mode the player's moves become a play record for the opponent to replay.
  auto& recorder = matchObject.AddComponent<Drovane::Gameplay::PlayerMoveRecorder>();
  recorder.playerShip = player.ship;
  recorder.playerUnitSpawner = &production;
  // The recorder is given the function that saves a record, so it needs no knowledge of where or
  // how records are stored.
  recorder.writer = Content::SavePlayRecord;

  auto& effects = matchObject.AddComponent<MatchEffects>();
  // One amber burst serves both ships; the match object's MatchEffects owns it.
  effects.destroyed = MakeDestructionBurst("Hull Destroyed", kAmber);
  // The handlers get a bare pointer to the template, so it must be made before this loop and must
  // not be replaced afterwards.
  for (auto* ship : {player.ship, enemy.ship}) {
    if (ShipHealthHandler* health = ship->HealthHandler()) health->fx_onDestroy = effects.destroyed.get();
  }

  GameObject& texts = scene.CreateObject("Floating Texts");
  // Floating texts, banners and overlays each have a canvas with its own sorting order, so which
  // of them lies on top is decided in the layout and not by the order of these calls.
  texts.AddComponent<engine::ui::Canvas>().sortingOrder = kLayout.orders.floatingTexts;
  texts.AddComponent<FloatingTextManager>().floatingTextTemplate = MakeFloatingTextTemplate();

  GameObject& banners = scene.CreateObject("Banners");
  banners.AddComponent<engine::ui::Canvas>().sortingOrder = kLayout.orders.banners;
  auto& announcements = banners.AddComponent<AnnouncementManager>();
  announcements.announcementTemplate = MakeAnnouncementTemplate();
  // New banners go under this element, so its rectangle decides where they appear.
  announcements.announcementParent = &AddElement(banners, "Place", kLayout.banners).gameObject();

  // Both controls are children of the enemy's band, so the band must exist by now.
  BuildPause(scene, *enemyHud.band);
  BuildBattleSpeedControl(scene, *enemyHud.band);
  // A negative round count is raised to zero, which gives a screen without markers. The
  // placeholder is the same one the header uses, so both show one name until an opponent is
  // matched.
  BuildGameOverScreen(scene, std::max(registry->MaxBattleRounds(), 0), kOpponentPlaceholder, opponent);
  BuildMusic(scene);
}

}  // namespace Kelvora
