#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Signal.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/Color.h"
#include "engine/time/Routine.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Text.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"
#include "game/match/MatchSettings.h"
#include "game/match/UI_Scorepoint.h"
#include "game/ship/ShipHealthHandler.h"

class ShapeManager;

namespace Kelvora::Drovane {
class ProgressionDBSO;
namespace Gameplay {
class RegisteredDrone;
class SpaceShip;
}  // namespace Gameplay
}  // namespace Kelvora::Drovane

// Runs one match in the game scene: a short preparation countdown, then build and battle phases
// in turn. Build phases count down on screen and end early once both sides are ready; battles
// end when a mothership is destroyed or when their own countdown runs out. Each round is scored,
// paid for in coins and announced; the match ends when a side has won more than half of the
// rounds (or, in record mode, when every round has been played). A match never ends level: at
// equal scores another round is played.
//
// It is the one component that knows both motherships; others find their own ship, the other
// ship and the other side through the static look-ups.
class GameplayManager : public engine::Component {
 public:
  using RegisteredDrone = Kelvora::Drovane::Gameplay::RegisteredDrone;
  using SpaceShip = Kelvora::Drovane::Gameplay::SpaceShip;

  // The pause card's hold on the world's clock (see engine::Time::Freeze).
  static constexpr const char* kPauseFreezeReason = "match paused";

  static GameplayManager* Instance();
  // Whether the running match is between PauseGame and UnPauseGame; false while none runs.
  static bool IsGamePaused();

  // The player's ship for Player, the enemy's for any other side (Null included); empty
  // without a running match.
  static SpaceShip* GetShip(Kelvora::FactionType faction);
  // The enemy's ship for Player, the player's for any other side.
  static SpaceShip* GetOppShip(Kelvora::FactionType faction);
  // Enemy for Player, Player for any other side.
  static Kelvora::FactionType GetOppFaction(Kelvora::FactionType faction);

  // Authored: the times, texts, rewards and colours of the match.
  MatchSettings settings;

  // Authored references; any may be empty and is then skipped.
  engine::Ref<ShapeManager> shapeManager;
  engine::Ref<SpaceShip> playerShip;
  engine::Ref<SpaceShip> enemyShip;
  engine::Ref<engine::ui::Text> timerText;
  engine::Ref<engine::ui::Text> txt_name_plyr;
  engine::Ref<engine::ui::Text> txt_name_opp;
  engine::Ref<engine::ui::Text> txt_lvl_plyr;
  engine::Ref<engine::ui::Text> txt_lvl_opp;
  engine::Ref<engine::GameObject> playerBuildOptions;
  engine::Ref<engine::GameObject> recycler;
  engine::Ref<engine::GameObject> playerReady;
  engine::Ref<engine::GameObject> waitForEnemy;
  engine::Ref<engine::GameObject> EnemyReady;
  // One fill bar per health stage and side.
  std::vector<engine::Ref<engine::ui::FillBar>> hPBars_player;
  std::vector<engine::Ref<engine::ui::FillBar>> hPBars_enemy;
  std::shared_ptr<const engine::Prefab<UI_Scorepoint>> scorePointTemplate;
  engine::Ref<engine::GameObject> scoreParent_player;
  engine::Ref<engine::GameObject> scoreParent_enemy;
  engine::Ref<engine::FeedbackPlayer> Feedback_BuildPhase;
  engine::Ref<engine::FeedbackPlayer> Feedback_BattlePhase;
  engine::Ref<engine::FeedbackPlayer> Feedback_timer_normal;
  engine::Ref<engine::FeedbackPlayer> Feedback_timer_warning;
  engine::Ref<engine::FeedbackPlayer> FeedbackBattleEnd;
  // Every transition under it begins when the preparation countdown has run out.
  engine::Ref<engine::GameObject> Transition_intro;

  Kelvora::GameplayPhases CurrentPhase() const { return currentPhase_; }
  int CurrentRound() const { return currentRound_; }
  int PlayerScore() const { return playerScore_; }
  int EnemyScore() const { return enemyScore_; }
  float Timer() const { return timer_; }
  bool CanUpdateTimer() const { return canUpdateTimer_; }
  bool IsBattleRunning() const { return isBattleRunning_; }
  bool IsGameOver() const { return isGameOver_; }
  bool IsPlayerBattleReady() const { return isPlayerBattleReady_; }
  bool IsEnemyBattleReady() const { return isEnemyBattleReady_; }
  int PlayerHPBarIndex() const { return playerHPBArIndex_; }
  int EnemyHPBarIndex() const { return enemyHPBArIndex_; }
  float HpBeforeBattlePlayer() const { return hpBeforeBattle_player_; }
  float HpBeforeBattleEnemy() const { return hpBeforeBattle_enemy_; }
  // One marker per round a side can win, filled in score order; a marker destroyed during the
  // match keeps its place as an empty entry and is skipped when its round is scored.
  const std::vector<engine::Ref<UI_Scorepoint>>& ScorePointsPlayer() const { return scorePoints_player_; }
  const std::vector<engine::Ref<UI_Scorepoint>>& ScorePointsEnemy() const { return scorePoints_enemy_; }
  const std::string& BotName() const { return botName_; }
  // How a battle round was decided, and the hull (not shield) each side lost in it.
  struct BattleRoundResult {
    enum class Ending { PlayerDestroyed, EnemyDestroyed, TimedOut };
    int round = 0;
    Ending ending = Ending::TimedOut;
    float playerHullLoss = 0.0f;
    float enemyHullLoss = 0.0f;
    // How long the battle was fought, in seconds of game time.
    float seconds = 0.0f;
  };
  // The last battle round scored in this match; none before the first.
  const std::optional<BattleRoundResult>& LastBattleRound() const { return lastBattleRound_; }
  // The live drones of both sides, in registration order. Entries of drones destroyed without
  // deregistering read as empty until the next clean-up.
  const std::vector<engine::Ref<RegisteredDrone>>& Drones() const { return drones_; }

  // Appends, even a drone that is registered already (it is then ticked once per entry).
  void RegisterDrone(RegisteredDrone* drone);
  // Removes the first entry of `drone`, if there is one.
  void DeregisterDrone(RegisteredDrone* drone);
  // Destroys the object of every registered drone that still exists and empties the registry,
  // then raises OnCombatCleared. Runs at every build start and when the match returns to the menu.
  void DestroyDrones();
  // Whatever else a battle leaves in the field (carriers in flight) is cleared through this.
  engine::Signal<> OnCombatCleared;
  // Raised when the match starts, before the hand is set up: the unit production takes the
  // player's ship here.
  engine::Signal<> OnMatchStarting;

  // The player's ready control; also called when the build countdown runs out. Not undone.
  void SetPlayerReady();
  // The opponent's signal that its build is done; also called when the countdown runs out.
  void SetEnemyReady();
  void TriggerBuildPhase();
  // Does nothing unless both sides are ready.
  void TriggerBattlePhase();
  // Freeze and release the clock under kPauseFreezeReason: whatever else holds it (a tutorial
  // screen) keeps it frozen.
  void PauseGame();
  void UnPauseGame();
  void ReturnToMenu();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CountdownStep();
  void TickDrones();
  void StartPhaseSwitch(float delay);
  engine::Routine PhaseSwitch(float delay);
  // Plays `feedback`, then runs `next` once it has completed.
  void PlayThen(const engine::Ref<engine::FeedbackPlayer>& feedback, void (GameplayManager::*next)());
  void PlayIntro();
  void OnBuildFeedbackComplete();
  void OnBattleFeedbackComplete();
  void OnShipDestroyed();
  void EndBattleRound();
  void PlayerWinsRound();
  void EnemyWinsRound();
  void DrawRound();
  void AnnounceRoundResult(const Kelvora::DerivativeValue& reward, const std::string& message);
  bool MatchEndRuleMet() const;
  void EnsureScoreMarkers(std::size_t perSide);
  static void FillMarker(const std::vector<engine::Ref<UI_Scorepoint>>& markers, int index);
  void TriggerGameOver();
  // The health stage after a destruction, and the multiplier its battle starts with.
  float AdvanceHealthStage(int& stage) const;
  void SetTimerText(const std::string& text);
  void SubscribeToShips();

  bool isGamePaused_ = false;
  Kelvora::GameplayPhases currentPhase_ = Kelvora::GameplayPhases::PREP;
  int currentRound_ = 0;
  int playerScore_ = 0;
  int enemyScore_ = 0;
  float timer_ = 0.0f;
  float battleSeconds_ = 0.0f;  // the running battle's length so far, or the ended one's
  float secondsTimer_ = 1.0f;
  bool canUpdateTimer_ = false;
  bool isBattleRunning_ = false;
  bool isGameOver_ = false;
  bool isPlayerBattleReady_ = false;
  bool isEnemyBattleReady_ = false;
  bool isPlayerDead_ = false;
  bool isEnemyDead_ = false;
  int playerHPBArIndex_ = 0;
  int enemyHPBArIndex_ = 0;
  float hpBeforeBattle_player_ = 0.0f;
  float hpBeforeBattle_enemy_ = 0.0f;
  std::vector<engine::Ref<UI_Scorepoint>> scorePoints_player_;
  std::vector<engine::Ref<UI_Scorepoint>> scorePoints_enemy_;
  std::vector<engine::Ref<RegisteredDrone>> drones_;
  std::vector<engine::Ref<RegisteredDrone>> ticked_;  // the frame's copy, kept for its capacity
  std::optional<BattleRoundResult> lastBattleRound_;
  std::string botName_;
  const Kelvora::Drovane::ProgressionDBSO* progressionDB_ = nullptr;

  std::vector<engine::Connection> shipConnections_;
};
