/*
 * Runs a match as a cycle of timed phases: a preparation, then build and battle in turn until the
 * score decides it. Update drives the countdown and ticks the registered drones. When a countdown
 * ends or a mothership falls, the PhaseSwitch routine scores a finished battle, waits, and
 * triggers the next phase, whose feedback sequence leads to the method that completes the change.
 * The ready flags, the timer and currentPhase_ are shared by all these steps, so their order
 * matters. Scoring compares hull health with the values noted as the battle began.
 */
#include "game/match/GameplayManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/UiTransition.h"
#include "game/build/ShapeManager.h"
#include "game/core/EventController.h"
#include "game/core/FeedbackHelper.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/Utilities.h"
#include "game/match/AnnouncementManager.h"
#include "game/match/ProgressionDBSO.h"
#include "game/match/RegisteredDrone.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/GameDataManager.h"
#include "game/ship/SpaceShip.h"

namespace {

using Slot = engine::SingletonSlot<GameplayManager>;
using Kelvora::FactionType;
using Kelvora::GameplayPhases;

// A battle's round is scored at once, and the next build phase follows this long after.
constexpr float kRoundEndDelay = 2.0f;
// Once both sides are ready, at most this much build time is left.
constexpr float kReadyCutTime = 2.0f;

ShipHealthHandler* HealthOf(const engine::Ref<GameplayManager::SpaceShip>& ship) {
  return ship ? ship->HealthHandler() : nullptr;
}

// The format comes from the settings and is only checked when it is used. "Lv {}" with 7 gives "Lv
// 7"; a malformed format is logged and gives the bare "7".
std::string FormatLevel(const std::string& format, int level) {
  try {
    return fmt::format(fmt::runtime(format), level);
  } catch (const fmt::format_error& error) {
    engine::Log::Error("GameplayManager: level format \"{}\" is not usable ({})", format, error.what());
    return std::to_string(level);
  }
}

// Listeners must read the argument as exactly the type passed in here, since std::any does not
// convert between types.
void Raise(EventID id, std::any arg) {
  EventController::TriggerEvent(id, arg);
}

}  // namespace

GameplayManager* GameplayManager::Instance() {
  return Slot::Get();
}

// Any faction other than Player gets the enemy ship, Null included. The result is null without a
// running match or when the ship reference is empty.
GameplayManager::SpaceShip* GameplayManager::GetShip(FactionType faction) {
  GameplayManager* match = Instance();
  if (match == nullptr) return nullptr;
  return faction == FactionType::Player ? match->playerShip.get() : match->enemyShip.get();
}

GameplayManager::SpaceShip* GameplayManager::GetOppShip(FactionType faction) {
  GameplayManager* match = Instance();
  if (match == nullptr) return nullptr;
  return faction == FactionType::Player ? match->enemyShip.get() : match->playerShip.get();
}

// Null counts as not being the player, so its opposite is Player.
FactionType GameplayManager::GetOppFaction(FactionType faction) {
  return faction == FactionType::Player ? FactionType::Enemy : FactionType::Player;
}

void GameplayManager::Awake() {
  // Only the match that holds the slot may run. Start and Update compare themselves with
  // Instance(), so a duplicate that has not been removed yet does nothing.
  if (!Slot::Claim(*this)) {
    engine::Log::Warning("GameplayManager: another match is already running; removing this one");
    engine::Destroy(gameObject());
  }
}

void GameplayManager::OnDestroy() {
  // A match torn down while paused lets go of the clock, or the next would start frozen.
  if (isGamePaused_) time().Release(kPauseFreezeReason);
  Slot::Release(*this);
}

bool GameplayManager::IsGamePaused() {
  const GameplayManager* match = Instance();
  return match != nullptr && match->isGamePaused_;
}

void GameplayManager::Start() {
  if (Instance() != this) return;
  // Listeners run before the ships are subscribed and the labels filled, so a ship reference or
  // setting they change here is still picked up below.
  OnMatchStarting.Invoke();
  if (ShapeManager* hand = shapeManager.get()) hand->Init();

  timer_ = settings.startDelay;
  secondsTimer_ = 1.0f;
  currentPhase_ = GameplayPhases::PREP;
  canUpdateTimer_ = true;
  drones_.clear();

  const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  if (registry == nullptr) engine::Log::Error("GameplayManager: no registry; every round ends the match");
  // One marker per regular round on each side, enough even if one side takes them all. A missing
  // registry or a negative count gives none.
  EnsureScoreMarkers(
      static_cast<std::size_t>(std::max(registry != nullptr ? registry->MaxBattleRounds() : 0, 0)));
  progressionDB_ = registry != nullptr ? registry->ProgressionDB() : nullptr;

  const auto& record = Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
  botName_ = record.CurrentBotName;
  SubscribeToShips();

  if (engine::ui::Text* text = txt_name_plyr.get()) text->text = settings.PlayerName;
  // Until an opponent has been matched the label keeps its own placeholder.
  if (engine::ui::Text* text = txt_name_opp.get(); text != nullptr && !botName_.empty())
    text->text = botName_;
  // The levels come from the save, which may hold any 32-bit number.
  if (engine::ui::Text* text = txt_lvl_plyr.get())
    text->text = FormatLevel(settings.LevelFormat, engine::SaturatingAdd(record.XPLevel, 1));
  // The opponent's level, the tier its record was drawn from and the level modifier it plays at.
  if (engine::ui::Text* text = txt_lvl_opp.get()) {
    text->text = fmt::format(
        "{} - {}",
        FormatLevel(settings.LevelFormat,
                    Kelvora::Drovane::ShownOpponentLevel(record.XPLevel, record.CurrentBotLevelMod)),
        Kelvora::Drovane::OpponentTierLabel(record.CurrentBotTier, record.CurrentBotLevelMod));
  }
}

void GameplayManager::Update() {
  if (Instance() != this) return;
  if (canUpdateTimer_) CountdownStep();
  TickDrones();
}

// Calls through a copy of the list, because registering or deregistering during a tick would
// invalidate the iteration. The copy is a member, so its storage is reused from frame to frame.
void GameplayManager::TickDrones() {
  // A drone may spawn or remove drones while it is ticked; those changes wait for the next frame.
  ticked_.assign(drones_.begin(), drones_.end());
  const float step = time().deltaTime();
  for (const engine::Ref<RegisteredDrone>& entry : ticked_) {
    if (RegisteredDrone* drone = entry.get()) drone->CustomUpdate(step);
  }
  ticked_.clear();
}

// Register a drone once: the list is not checked for duplicates, a second entry would tick it
// twice a frame, and DeregisterDrone takes out one entry per call.
void GameplayManager::RegisterDrone(RegisteredDrone* drone) {
  drones_.emplace_back(drone);
}

void GameplayManager::DeregisterDrone(RegisteredDrone* drone) {
  const auto found =
      std::find_if(drones_.begin(), drones_.end(),
                   [drone](const engine::Ref<RegisteredDrone>& entry) { return entry.get() == drone; });
  if (found != drones_.end()) drones_.erase(found);
}

void GameplayManager::DestroyDrones() {
  // The list is emptied before anything is destroyed, so a drone that deregisters itself on the
  // way out finds nothing and cannot disturb this loop.
  const std::vector<engine::Ref<RegisteredDrone>> destroyed = std::move(drones_);
  drones_.clear();
  for (const engine::Ref<RegisteredDrone>& entry : destroyed) {
    if (RegisteredDrone* drone = entry.get()) engine::Destroy(drone->gameObject());
  }
  OnCombatCleared.Invoke();
}

// One frame of the countdown: it shows the time, plays the tick sound or warning once a second,
// shortens the build phase when both sides are ready, and at zero starts the switch to the next
// phase.
void GameplayManager::CountdownStep() {
  const float step = time().deltaTime();
  if (timer_ > 0.0f) {
    if (engine::ui::Text* text = timerText.get()) {
      // The fraction is cut off, so 10.9 seconds left reads "00:10". The text is written before
      // this frame's step is taken off.
      text->text = Kelvora::Utilities::GetFormattedTimeMinutes(static_cast<int>(timer_));
      text->SetColor(timer_ <= settings.warningTime ? settings.warningColor : settings.normalColor);
    }
    timer_ -= step;
  }

  // While the countdown stands at 0 this keeps falling, so the next countdown ticks at once.
  secondsTimer_ -= step;
  if (secondsTimer_ <= 0.0f && timer_ > 0.0f) {
    const auto& tick = timer_ <= settings.warningTime ? Feedback_timer_warning : Feedback_timer_normal;
    if (engine::FeedbackPlayer* feedback = tick.get()) feedback->Play();
    secondsTimer_ = 1.0f;
  }

  // The comparison is strict, so the cut happens once: with 20 seconds left the timer drops to 2,
  // and from the next frame it runs down normally.
  if (currentPhase_ == GameplayPhases::Build && isPlayerBattleReady_ && isEnemyBattleReady_ &&
      timer_ > kReadyCutTime) {
    timer_ = kReadyCutTime;
    return;
  }
  if (timer_ > 0.0f) return;

  SetTimerText("");
  // Stops the countdown until a phase sets a new time; otherwise this branch would start another
  // switch on every frame.
  canUpdateTimer_ = false;
  switch (currentPhase_) {
    case GameplayPhases::Build:
      // A side that has not declared itself ready in time is made ready here, because
      // TriggerBattlePhase does nothing unless both flags are set.
      if (!isPlayerBattleReady_) SetPlayerReady();
      if (!isEnemyBattleReady_) SetEnemyReady();
      StartPhaseSwitch(settings.phaseChangeDelay);
      break;
    case GameplayPhases::Battle:
      // The battle's time is up: the round is scored on the health each side has lost.
      if (isBattleRunning_) {
        timer_ = 0.0f;
        StartPhaseSwitch(kRoundEndDelay);
      }
      break;
    default:
      StartPhaseSwitch(settings.phaseChangeDelay);
      break;
  }
}

void GameplayManager::StartPhaseSwitch(float delay) {
  StartRoutine(PhaseSwitch(delay));
}

// Work belonging to the phase that is ending comes before the wait, and the next phase is
// triggered after it. Preparation and battle both lead to a build phase; only a build phase leads
// to battle.
engine::Routine GameplayManager::PhaseSwitch(float delay) {
  if (currentPhase_ == GameplayPhases::Battle) {
    isBattleRunning_ = false;
    EndBattleRound();
  } else if (currentPhase_ == GameplayPhases::PREP) {
    PlayIntro();
  }
  // EndBattleRound has just set this if the round decided the match. Ending here keeps another
  // build phase from starting.
  if (isGameOver_) co_return;

  co_await engine::WaitSeconds(delay);

  if (currentPhase_ == GameplayPhases::Build) {
    TriggerBattlePhase();
  } else {
    TriggerBuildPhase();
  }
}

void GameplayManager::PlayThen(const engine::Ref<engine::FeedbackPlayer>& feedback,
                               void (GameplayManager::*next)()) {
  // Without a sequence the phase goes on at once.
  if (!feedback) {
    (this->*next)();
    return;
  }
  // The sequence may outlast the match, so the callback holds a reference and goes on only if it
  // still resolves.
  engine::Ref<GameplayManager> self(*this);
  Kelvora::Helper::FeedbackHelper::PlayFeedbackWithCallbackOnce(feedback.get(), [self, next] {
    if (GameplayManager* match = self.get()) (match->*next)();
  });
}

// Starts every transition under the intro object without waiting for them; the delay in
// PhaseSwitch is the only time they are given.
void GameplayManager::PlayIntro() {
  engine::GameObject* intro = Transition_intro.get();
  if (intro == nullptr) return;
  for (engine::UiTransition* transition : intro->GetComponentsInChildren<engine::UiTransition>())
    transition->Play();
}

// The countdown starts together with the feedback sequence, so the sequence plays within the build
// time. The round number goes up here, so a build phase and the battle after it share one number.
void GameplayManager::TriggerBuildPhase() {
  canUpdateTimer_ = true;
  currentPhase_ = GameplayPhases::Build;
  timer_ = settings.buildPhaseDuration;
  currentRound_ += 1;
  PlayThen(Feedback_BuildPhase, &GameplayManager::OnBuildFeedbackComplete);
}

void GameplayManager::OnBuildFeedbackComplete() {
  // Drones left from the last battle stay until this point, through the round's result and the
  // delay after it.
  DestroyDrones();
  engine::SetActive(playerBuildOptions, true);
  engine::SetActive(recycler, true);
  if (ShapeManager* hand = shapeManager.get()) {
    hand->gameObject().SetActive(true);
    hand->SpawnNewShapes();
  }
  if (SpaceShip* ship = playerShip.get()) ship->DeactivateModules();
  if (SpaceShip* ship = enemyShip.get()) ship->DeactivateModules();
  Raise(EventID::EVENT_REQUEST_FTUE_PANEL, Kelvora::FTUEScreens::MODULE_PLACEMENT);
  Raise(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, GameplayPhases::Build);
}

// Takes the build controls away from the player. If this comes before the time is up and the enemy
// is ready too, CountdownStep shortens what is left.
void GameplayManager::SetPlayerReady() {
  isPlayerBattleReady_ = true;
  if (!isEnemyBattleReady_) engine::SetActive(waitForEnemy, true);
  engine::SetActive(playerReady, true);
  engine::SetActive(playerBuildOptions, false);
  engine::SetActive(recycler, false);
  if (ShapeManager* hand = shapeManager.get()) hand->gameObject().SetActive(false);
}

void GameplayManager::SetEnemyReady() {
  isEnemyBattleReady_ = true;
  // Nobody is waited for any more.
  engine::SetActive(waitForEnemy, false);
  engine::SetActive(EnemyReady, true);
}

void GameplayManager::TriggerBattlePhase() {
  if (!isPlayerBattleReady_ || !isEnemyBattleReady_) return;
  engine::SetActive(playerReady, false);
  engine::SetActive(EnemyReady, false);
  engine::SetActive(waitForEnemy, false);
  // The countdown rests until OnBattleFeedbackComplete sets the battle's time. Until then
  // currentPhase_ is still Build.
  canUpdateTimer_ = false;
  if (ShapeManager* hand = shapeManager.get()) {
    hand->ClearExisingShapes();
    hand->gameObject().SetActive(false);
  }
  // The hand is cleared and hidden before the sequence plays, so no shape from this build phase is
  // left on offer when the battle opens.
  PlayThen(Feedback_BattlePhase, &GameplayManager::OnBattleFeedbackComplete);
}

// Moves a side whose mothership fell to its next health stage and returns the multiplier for it. A
// stage of 0 or less becomes 1, and the last stage repeats. Without the progression data the stage
// still advances, but the multiplier is 1.
float GameplayManager::AdvanceHealthStage(int& stage) const {
  stage = std::min(std::max(stage, 0) + 1, Kelvora::Drovane::kMaxHealthStage);
  if (progressionDB_ == nullptr) return 1.0f;
  return progressionDB_->RoundHpMultiplier.GetValueByLevel(stage, false);
}

void GameplayManager::OnBattleFeedbackComplete() {
  if (AnnouncementManager* announcements = AnnouncementManager::Instance())
    announcements->ShowAnnouncement(fmt::format("Round-{}", currentRound_), "Fight!");
  if (SpaceShip* ship = playerShip.get()) ship->ActivateModules();
  if (SpaceShip* ship = enemyShip.get()) ship->ActivateModules();

  // Only a side destroyed in the previous battle advances. The flags are cleared right after being
  // read, so one defeat counts for one stage.
  const float playerMultiplier = isPlayerDead_ ? AdvanceHealthStage(playerHPBArIndex_) : 1.0f;
  const float enemyMultiplier = isEnemyDead_ ? AdvanceHealthStage(enemyHPBArIndex_) : 1.0f;
  isPlayerDead_ = false;
  isEnemyDead_ = false;

  const auto prepare = [](ShipHealthHandler* health,
                          const std::vector<engine::Ref<engine::ui::FillBar>>& bars, int stage,
                          float multiplier) {
    if (health == nullptr) return 0.0f;
    const auto index = static_cast<std::size_t>(stage);
    // The bar is changed before the reset, so the new health is applied with the new stage's bar
    // in place. A stage without a bar of its own keeps the current one.
    if (index < bars.size() && bars[index]) health->healthBar = bars[index];
    health->ResetHealth(multiplier);
    // This is the baseline for the round's losses, so it has to be read after the reset.
    return health->CurrentHealth();
  };
  hpBeforeBattle_player_ = prepare(HealthOf(playerShip), hPBars_player, playerHPBArIndex_, playerMultiplier);
  hpBeforeBattle_enemy_ = prepare(HealthOf(enemyShip), hPBars_enemy, enemyHPBArIndex_, enemyMultiplier);

  SetTimerText("");
  // Phase, flag and time are all set before the events go out, so a listener that asks finds the
  // battle already running.
  currentPhase_ = GameplayPhases::Battle;
  isBattleRunning_ = true;
  timer_ = settings.battlePhaseDuration;
  battleSeconds_ = settings.battlePhaseDuration;  // unless a mothership falls first
  canUpdateTimer_ = true;
  Raise(EventID::EVENT_REQUEST_FTUE_PANEL, Kelvora::FTUEScreens::UNIT_SPAWN);
  Raise(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, GameplayPhases::Battle);
}

void GameplayManager::OnShipDestroyed() {
  // The switch clears the flag at once, so later reports in this battle change nothing.
  if (!isBattleRunning_) return;
  // Must be read before the timer is zeroed: a 60 second battle with 42 seconds left has lasted
  // 18.
  battleSeconds_ = settings.battlePhaseDuration - timer_;
  timer_ = 0.0f;
  canUpdateTimer_ = false;
  SetTimerText("");
  StartPhaseSwitch(kRoundEndDelay);
}

// Scores the battle that has just ended and decides whether the match is over. The round-ended
// event goes out before the scores and lastBattleRound_ change.
void GameplayManager::EndBattleRound() {
  Raise(EventID::EVENT_BATTLE_ROUND_ENDED, currentRound_);
  if (engine::FeedbackPlayer* feedback = FeedbackBattleEnd.get()) feedback->Play();
  // Both sides must declare themselves ready again. Flags left set would make CountdownStep cut
  // the next build phase to 2 seconds at once.
  isPlayerBattleReady_ = false;
  isEnemyBattleReady_ = false;

  const ShipHealthHandler* player = HealthOf(playerShip);
  const ShipHealthHandler* enemy = HealthOf(enemyShip);
  // Health below zero counts as zero, so overkill adds nothing: from 500 down to 320 is a loss of
  // 180, and from 500 down to -40 is a loss of 500. A missing handler counts as no loss.
  const auto loss = [](const ShipHealthHandler* health, float before) {
    return health != nullptr ? before - std::max(health->CurrentHealth(), 0.0f) : 0.0f;
  };
  const float playerLoss = loss(player, hpBeforeBattle_player_);
  const float enemyLoss = loss(enemy, hpBeforeBattle_enemy_);
  using Ending = BattleRoundResult::Ending;
  Ending ending = Ending::TimedOut;
  // The enemy is tested first: were both hulls down, the player would take the round.
  if (enemy != nullptr && enemy->CurrentHealth() <= 0.0f) {
    ending = Ending::EnemyDestroyed;
    PlayerWinsRound();
    // Read when the next battle opens, where it moves the enemy to its next health stage.
    isEnemyDead_ = true;
  } else if (player != nullptr && player->CurrentHealth() <= 0.0f) {
    ending = Ending::PlayerDestroyed;
    EnemyWinsRound();
    isPlayerDead_ = true;
  } else {
    // Time ran out: the side that lost less health since the battle began takes the round.
    if (playerLoss < enemyLoss) {
      PlayerWinsRound();
    } else if (enemyLoss < playerLoss) {
      EnemyWinsRound();
    } else {
      DrawRound();
    }
  }
  lastBattleRound_ = BattleRoundResult{currentRound_, ending, playerLoss, enemyLoss, battleSeconds_};

  if (!MatchEndRuleMet()) return;
  if (playerScore_ == enemyScore_) {
    // A match never ends level: one more round, with a marker for it on each side.
    EnsureScoreMarkers(static_cast<std::size_t>(playerScore_) + 1);
    return;
  }
  isGameOver_ = true;
  // The wait leaves the last round's result on screen for a while before the game-over event is
  // raised.
  Invoke("GameOver", settings.GameOverDelay, [this] { TriggerGameOver(); });
}

void GameplayManager::PlayerWinsRound() {
  // The score before the increment is the index of the next empty marker: a third win finds a
  // score of 2 and fills marker 2. Filling after the increment would skip the first marker.
  FillMarker(scorePoints_player_, playerScore_);
  playerScore_ += 1;
  AnnounceRoundResult(settings.Reward_WinBattle, settings.VictoryText);
}

void GameplayManager::EnemyWinsRound() {
  FillMarker(scorePoints_enemy_, enemyScore_);
  enemyScore_ += 1;
  AnnounceRoundResult(settings.Reward_LooseBattle, settings.DefeatText);
}

// A draw gives both sides a point, so it can bring both of them closer to the majority that ends a
// match early.
void GameplayManager::DrawRound() {
  FillMarker(scorePoints_player_, playerScore_);
  FillMarker(scorePoints_enemy_, enemyScore_);
  playerScore_ += 1;
  enemyScore_ += 1;
  AnnounceRoundResult(settings.Reward_DrawBattle, settings.DrawText);
}

void GameplayManager::AnnounceRoundResult(const Kelvora::DerivativeValue& reward,
                                          const std::string& message) {
  // The payout depends on the round number as well as the result. The cast saturates, so an
  // oversized reward does not overflow the coin count.
  const auto coins = engine::SaturatingCast<std::int64_t>(reward.GetValueByLevel(currentRound_, true));
  if (auto* currencies = Kelvora::Pelliq::CurrencyManager::Instance())
    currencies->UpdateCurrencyCount(Kelvora::CurrencyType::CURRENCY_COIN, coins);
  if (AnnouncementManager* announcements = AnnouncementManager::Instance())
    announcements->ShowAnnouncement(fmt::format("Round-{0}", currentRound_), message);
}

// The match may end once all rounds are played, or earlier when a side holds a majority: with 5
// rounds, 5 / 2 is 2, so a third point is enough. With RecordPlayer on, every round is played.
// Without a registry the limit is 0, so the rule is met after the first round. A level score is
// handled by the caller.
bool GameplayManager::MatchEndRuleMet() const {
  const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  const int maxRounds = registry != nullptr ? registry->MaxBattleRounds() : 0;
  const bool recordPlayer = registry != nullptr && registry->RecordPlayer();
  if (currentRound_ >= maxRounds) return true;
  return !recordPlayer && (playerScore_ > maxRounds / 2 || enemyScore_ > maxRounds / 2);
}

// Tops each side up to the given number and never removes markers: with 5 in place, asking for 6
// adds one and asking for 4 adds none. A side without a parent object gets none.
void GameplayManager::EnsureScoreMarkers(std::size_t perSide) {
  if (!scorePointTemplate) return;
  const auto fill = [&](const engine::Ref<engine::GameObject>& parent,
                        std::vector<engine::Ref<UI_Scorepoint>>& markers) {
    engine::GameObject* under = parent.get();
    if (under == nullptr) return;
    while (markers.size() < perSide) {
      UI_Scorepoint& marker = scorePointTemplate->Instantiate(under->transform());
      marker.Init();
      markers.emplace_back(marker);
    }
  };
  fill(scoreParent_player, scorePoints_player_);
  fill(scoreParent_enemy, scorePoints_enemy_);
}

// An index without a marker is ignored, so scoring works the same when no marker template is set.
void GameplayManager::FillMarker(const std::vector<engine::Ref<UI_Scorepoint>>& markers, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= markers.size()) return;
  if (UI_Scorepoint* marker = markers[static_cast<std::size_t>(index)].get()) marker->Score();
}

void GameplayManager::TriggerGameOver() {
  if (playerScore_ == enemyScore_) return;
  // The argument is true when the player has won the match.
  Raise(EventID::EVENT_GAME_OVER, playerScore_ > enemyScore_);
}

void GameplayManager::PauseGame() {
  // The clock is frozen under a named reason, and UnPauseGame must release that same one. The flag
  // tells OnDestroy whether the freeze is still held.
  time().Freeze(kPauseFreezeReason);
  isGamePaused_ = true;
  Raise(EventID::EVENT_GAME_PAUSE_TOGGLED, true);
}

void GameplayManager::UnPauseGame() {
  time().Release(kPauseFreezeReason);
  isGamePaused_ = false;
  Raise(EventID::EVENT_GAME_PAUSE_TOGGLED, false);
}

void GameplayManager::ReturnToMenu() {
  // Clears the drones, and so fires OnCombatCleared, before the menu scene is requested.
  DestroyDrones();
  Raise(EventID::EVENT_LOAD_SCENE_REQUEST, Kelvora::ESceneIndex::EMainMenu);
}

void GameplayManager::SetTimerText(const std::string& text) {
  if (engine::ui::Text* label = timerText.get()) label->text = text;
}

// Both ships report to the same handler, which need not know which one fell, since EndBattleRound
// reads the hulls itself. A ship without a health handler is passed over, and its battle can then
// end only by time or by the other ship's fall.
void GameplayManager::SubscribeToShips() {
  shipConnections_.clear();
  for (const engine::Ref<SpaceShip>* ship : {&playerShip, &enemyShip}) {
    ShipHealthHandler* health = HealthOf(*ship);
    if (health == nullptr) continue;
    shipConnections_.push_back(health->OnShipDestroyed.Connect([this] { OnShipDestroyed(); }));
  }
}
