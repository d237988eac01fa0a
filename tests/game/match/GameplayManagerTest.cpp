#include "game/match/GameplayManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/match/ProgressionDBSO.h"
#include "game/match/ScorepointTemplate.h"
#include "tests/game/build/HandFixture.h"

namespace kelvora_test {
namespace {

using Kelvora::GameplayPhases;

constexpr float kFrame = 1.0f / 20.0f;
// Times are read off the game clock; a countdown may end one frame either side of its mark.
constexpr float kSlack = 1.5f * kFrame;

// Everything the match says on the bus, with the game time it was said at.
struct BusLog {
  struct Entry {
    GameplayPhases phase;
    float at;
  };
  const engine::Time* time = nullptr;
  std::vector<Entry> phases;
  std::vector<int> roundsEnded;
  std::vector<bool> gameOvers;
  std::vector<bool> pauses;
  std::vector<Kelvora::ESceneIndex> sceneRequests;

  void OnPhase(const std::any& arg) {
    if (const auto* phase = std::any_cast<GameplayPhases>(&arg)) phases.push_back({*phase, time->time()});
  }
  void OnRoundEnded(const std::any& arg) {
    if (const auto* round = std::any_cast<int>(&arg)) roundsEnded.push_back(*round);
  }
  void OnGameOver(const std::any& arg) {
    if (const auto* won = std::any_cast<bool>(&arg)) gameOvers.push_back(*won);
  }
  void OnPause(const std::any& arg) {
    if (const auto* paused = std::any_cast<bool>(&arg)) pauses.push_back(*paused);
  }
  void OnScene(const std::any& arg) {
    if (const auto* scene = std::any_cast<Kelvora::ESceneIndex>(&arg)) sceneRequests.push_back(*scene);
  }
};

// The hand fixture's two ships and hand under a match controller with score markers, one fill
// bar per health stage and side, and a build feedback that takes one second.
class GameplayManagerTest : public HandFixture {
 protected:
  GameplayManagerTest() : HandFixture(kFrame) {
    log.time = &test.time();
    EventController::StartListening(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                    Callback::Bind(&log, &BusLog::OnPhase), 0);
    EventController::StartListening(EventID::EVENT_BATTLE_ROUND_ENDED,
                                    Callback::Bind(&log, &BusLog::OnRoundEnded), 0);
    EventController::StartListening(EventID::EVENT_GAME_OVER, Callback::Bind(&log, &BusLog::OnGameOver), 0);
    EventController::StartListening(EventID::EVENT_GAME_PAUSE_TOGGLED, Callback::Bind(&log, &BusLog::OnPause),
                                    0);
    EventController::StartListening(EventID::EVENT_LOAD_SCENE_REQUEST, Callback::Bind(&log, &BusLog::OnScene),
                                    0);
    ConfigureRegistry(3, false);

    engine::GameObject& hud = test.CreateObject("Hud");
    hud.AddComponent<engine::ui::Canvas>();
    engine::GameObject& object = test.CreateObject("Match");
    match = &object.AddComponent<GameplayManager>();
    match->playerShip = player;
    match->enemyShip = enemy;
    match->shapeManager = hand;
    match->scorePointTemplate = markerTemplate;
    match->scoreParent_player = &hud.CreateChild("PlayerScore");
    match->scoreParent_enemy = &hud.CreateChild("EnemyScore");
    for (int stage = 0; stage < 3; ++stage) {
      match->hPBars_player.emplace_back(&hud.CreateChild("PlayerBar").AddComponent<engine::ui::FillBar>());
      match->hPBars_enemy.emplace_back(&hud.CreateChild("EnemyBar").AddComponent<engine::ui::FillBar>());
    }
    match->timerText = &hud.CreateChild("Timer").AddComponent<engine::ui::Text>();
    auto& buildFeedback = object.CreateChild("BuildFeedback").AddComponent<engine::FeedbackPlayer>();
    buildFeedback.AddStep<engine::WaitStep>(1.0f);
    match->Feedback_BuildPhase = &buildFeedback;
  }
  ~GameplayManagerTest() override {
    if (GameplayManager::IsGamePaused()) match->UnPauseGame();
  }

  void ConfigureRegistry(int maxRounds, bool recordPlayer, float hpBase = 1.5f, float hpStep = 0.25f) {
    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    settings.MaxShapeMergeLevel = 3;
    settings.ShapesCount = 4;
    settings.MaxBattleRounds = maxRounds;
    settings.RecordPlayer = recordPlayer;
    auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
    registry->Configure(settings);
    auto progression = std::make_shared<Kelvora::Drovane::ProgressionDBSO>();
    progression->RoundHpMultiplier = DerivativeValue{hpBase, hpStep, CalcType::Linear};
    Kelvora::Helper::SOReferenceCatalogues catalogues;
    catalogues.ShapesDB = catalogue;
    catalogues.ProgressionDB = progression;
    registry->SetCatalogues(catalogues);
  }

  float Now() { return test.time().time(); }

  void StepUntil(const std::function<bool()>& condition, int maxFrames = 2000) {
    ASSERT_GT(test.StepUntil(condition, maxFrames), 0) << "never happened";
  }

  // Steps into the next round's build phase, makes both sides ready and steps into its battle.
  void ReachNextBattle() {
    const int round = match->CurrentRound() + 1;
    StepUntil([&] { return match->CurrentRound() == round; });
    match->SetPlayerReady();
    match->SetEnemyReady();
    StepUntil([&] { return match->IsBattleRunning(); });
  }

  static void Destroy(SpaceShip& ship) {
    ShipHealthHandler& health = *ship.HealthHandler();
    health.TakeDamage(health.CurrentHealth() + 1.0f, {}, 0.0f);
  }

  // One round won by `winner` (Null: a draw on time with no damage dealt).
  void PlayRound(FactionType winner) {
    ReachNextBattle();
    if (winner == FactionType::Player) {
      Destroy(*enemy);
    } else if (winner == FactionType::Enemy) {
      Destroy(*player);
    } else {
      StepUntil([&] { return !match->IsBattleRunning(); });
    }
  }

  static int Filled(const std::vector<UI_Scorepoint*>& markers) {
    int filled = 0;
    for (const UI_Scorepoint* marker : markers)
      filled += marker->filler->gameObject().activeInHierarchy() ? 1 : 0;
    return filled;
  }

  std::shared_ptr<const engine::Prefab<UI_Scorepoint>> markerTemplate = MakeScorepointTemplate();
  BusLog log;
  GameplayManager* match = nullptr;
};

TEST_F(GameplayManagerTest, FirstBuildCountdownStartsThreeSecondsInAndTheHandFollowsTheFeedback) {
  test.Step();
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::PREP);
  EXPECT_EQ(match->ScorePointsPlayer().size(), 3u);
  EXPECT_EQ(match->ScorePointsEnemy().size(), 3u);
  EXPECT_EQ(Filled(match->ScorePointsPlayer()), 0);

  StepUntil([&] { return match->CurrentRound() == 1; });
  EXPECT_NEAR(Now(), 3.0f, kSlack);
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Build);
  EXPECT_TRUE(hand->shapes().empty()) << "the hand waits for the build feedback";
  EXPECT_TRUE(log.phases.empty());

  StepUntil([&] { return !log.phases.empty(); });
  EXPECT_NEAR(log.phases[0].at, 4.0f, kSlack);
  EXPECT_EQ(log.phases[0].phase, GameplayPhases::Build);
  EXPECT_EQ(hand->shapes().size(), 4u);
}

TEST_F(GameplayManagerTest, BothReadyCutsTheCountdownToTwoSecondsButNeverRaisesIt) {
  struct Case {
    float playerReadyAt;  // seconds left
    float enemyReadyAt;
    float cutTo;  // what is left the frame after both are ready; 0: not cut
  };
  const Case cases[] = {{20.0f, 10.0f, 2.0f}, {1.5f, 1.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerReadyAt);
    const int round = match->CurrentRound() + 1;
    StepUntil([&] { return match->CurrentRound() == round; });
    StepUntil([&] { return match->Timer() <= c.playerReadyAt; });
    match->SetPlayerReady();
    if (c.enemyReadyAt < c.playerReadyAt) {
      test.Step();
      EXPECT_GT(match->Timer(), c.playerReadyAt - 2.0f * kFrame)
          << "one side ready leaves the countdown alone";
      StepUntil([&] { return match->Timer() <= c.enemyReadyAt; });
    }
    const float left = match->Timer();
    match->SetEnemyReady();
    test.Step();
    if (c.cutTo > 0.0f) {
      EXPECT_EQ(match->Timer(), c.cutTo);
    } else {
      EXPECT_LT(match->Timer(), left);
    }
    EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Build);
    StepUntil([&] { return match->IsBattleRunning(); });
    StepUntil([&] { return !match->IsBattleRunning(); });  // the round runs out on time
  }
}

TEST_F(GameplayManagerTest, CountdownRunningOutMakesBothReadyAndTheBattleFollows) {
  StepUntil([&] { return match->CurrentRound() == 1; });
  StepUntil([&] { return !match->CanUpdateTimer(); });
  const float ranOut = Now();
  EXPECT_TRUE(match->IsPlayerBattleReady());
  EXPECT_TRUE(match->IsEnemyBattleReady());
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Build);
  EXPECT_EQ(match->timerText->text, "");
  StepUntil([&] { return match->CurrentPhase() == GameplayPhases::Battle; });
  EXPECT_NEAR(Now() - ranOut, match->phaseChangeDelay, kSlack);
  EXPECT_TRUE(hand->shapes().empty()) << "the hand is cleared for the battle";
  EXPECT_EQ(log.phases.back().phase, GameplayPhases::Battle);
}

TEST_F(GameplayManagerTest, DestructionIsScoredAtOnceAndLaterReportsAreIgnored) {
  ReachNextBattle();
  Destroy(*enemy);
  EXPECT_FALSE(match->IsBattleRunning());
  EXPECT_EQ(match->PlayerScore(), 1);
  EXPECT_EQ(log.roundsEnded, std::vector<int>{1});
  EXPECT_EQ(Filled(match->ScorePointsPlayer()), 1);

  Destroy(*player);
  Destroy(*enemy);
  EXPECT_EQ(match->PlayerScore(), 1);
  EXPECT_EQ(match->EnemyScore(), 0);
  EXPECT_EQ(log.roundsEnded.size(), 1u);
  EXPECT_EQ(Filled(match->ScorePointsEnemy()), 0);

  const float scored = Now();
  StepUntil([&] { return match->CurrentRound() == 2; });
  EXPECT_NEAR(Now() - scored, 2.0f, kSlack);
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Build);
}

struct MatchEndCase {
  bool record;
  std::vector<FactionType> winners;
  bool over;
};

class MatchEndTest : public GameplayManagerTest, public testing::WithParamInterface<MatchEndCase> {};

TEST_P(MatchEndTest, EndsWhenASideHasWonMostRoundsOrEveryRoundIsRecorded) {
  const MatchEndCase& c = GetParam();
  ConfigureRegistry(3, c.record);
  for (FactionType winner : c.winners) PlayRound(winner);
  EXPECT_EQ(match->IsGameOver(), c.over);
  test.StepSeconds(match->GameOverDelay + 3.0f * kFrame);
  if (c.over) {
    EXPECT_EQ(log.gameOvers, std::vector<bool>{true});
    EXPECT_EQ(match->CurrentRound(), static_cast<int>(c.winners.size())) << "no further round";
    EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Battle);
  } else {
    EXPECT_TRUE(log.gameOvers.empty());
    StepUntil([&] { return match->CurrentRound() == static_cast<int>(c.winners.size()) + 1; });
  }
}

INSTANTIATE_TEST_SUITE_P(
    ThreeRounds, MatchEndTest,
    testing::Values(MatchEndCase{false, {FactionType::Player, FactionType::Player}, true},
                    MatchEndCase{false, {FactionType::Player, FactionType::Enemy}, false},
                    MatchEndCase{true, {FactionType::Player, FactionType::Player}, false},
                    MatchEndCase{
                        true, {FactionType::Player, FactionType::Player, FactionType::Enemy}, true}));

TEST_F(GameplayManagerTest, RoundRewardIsReadAtTheRoundNumber) {
  match->Reward_WinBattle = DerivativeValue{10.0f, 5.0f, CalcType::Linear};
  match->Reward_LooseBattle = DerivativeValue{3.0f, 0.0f, CalcType::Linear};
  struct Case {
    FactionType winner;
    std::int64_t paid;
  };
  const Case cases[] = {{FactionType::Enemy, 3}, {FactionType::Player, 20}};
  for (const Case& c : cases) {
    const std::int64_t before = Coins();
    PlayRound(c.winner);
    EXPECT_EQ(Coins() - before, c.paid) << "round " << match->CurrentRound();
  }
}

TEST_F(GameplayManagerTest, HealthStageStopsAtTwoAndItsMultiplierKeepsCompounding) {
  ConfigureRegistry(5, true, 1.5f, 0.25f);  // 1.75 at stage 1, 2 at stage 2
  struct Case {
    int stage;
    float maxHealth;
  };
  const Case cases[] = {{0, 1000.0f}, {1, 1750.0f}, {2, 3500.0f}, {2, 7000.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ReachNextBattle();
    ShipHealthHandler& health = *player->HealthHandler();
    EXPECT_EQ(match->PlayerHPBarIndex(), c.stage);
    EXPECT_FLOAT_EQ(health.MaxHealth(), c.maxHealth);
    EXPECT_EQ(health.healthBar.get(), match->hPBars_player[static_cast<std::size_t>(c.stage)].get());
    EXPECT_FLOAT_EQ(match->HpBeforeBattlePlayer(), c.maxHealth);
    EXPECT_EQ(match->EnemyHPBarIndex(), 0);
    EXPECT_FLOAT_EQ(enemy->HealthHandler()->MaxHealth(), 1000.0f);
    Destroy(*player);
  }
}

TEST_F(GameplayManagerTest, LookUpsTreatNullAsTheEnemySide) {
  struct Case {
    FactionType faction;
    SpaceShip* ship;
    SpaceShip* opponent;
    FactionType opposite;
  };
  const Case cases[] = {
      {FactionType::Player, player, enemy, FactionType::Enemy},
      {FactionType::Enemy, enemy, player, FactionType::Player},
      {FactionType::Null, enemy, player, FactionType::Player},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameplayManager::GetShip(c.faction), c.ship);
    EXPECT_EQ(GameplayManager::GetOppShip(c.faction), c.opponent);
    EXPECT_EQ(GameplayManager::GetOppFaction(c.faction), c.opposite);
  }
}

TEST_F(GameplayManagerTest, PauseFreezesTheCountdown) {
  StepUntil([&] { return match->CurrentRound() == 1; });
  test.Step(10);
  match->PauseGame();
  const float left = match->Timer();
  test.Step(60);
  EXPECT_TRUE(GameplayManager::IsGamePaused());
  EXPECT_EQ(match->Timer(), left);
  match->UnPauseGame();
  test.Step();
  EXPECT_FALSE(GameplayManager::IsGamePaused());
  EXPECT_LT(match->Timer(), left);
  EXPECT_EQ(log.pauses, (std::vector<bool>{true, false}));
}

TEST_F(GameplayManagerTest, BattleOutOfTimeGoesToTheSideThatLostLessHealth) {
  struct Case {
    float playerDamage;
    float enemyDamage;
    int playerScore;
    int enemyScore;
    std::int64_t paid;
  };
  // Scores add up over the rounds; record mode keeps every round in play.
  ConfigureRegistry(5, true);
  match->battlePhaseDuration = 5.0f;
  match->Reward_WinBattle = DerivativeValue{7.0f, 0.0f, CalcType::Linear};
  match->Reward_DrawBattle = DerivativeValue{4.0f, 0.0f, CalcType::Linear};
  const Case cases[] = {
      {100.0f, 300.0f, 1, 0, 7},
      {300.0f, 100.0f, 1, 1, 0},
      {200.0f, 200.0f, 2, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerDamage << " vs " << c.enemyDamage);
    ReachNextBattle();
    const float began = Now();
    player->HealthHandler()->TakeDamage(c.playerDamage, {}, 0.0f);
    enemy->HealthHandler()->TakeDamage(c.enemyDamage, {}, 0.0f);
    const std::int64_t before = Coins();
    StepUntil([&] { return !match->IsBattleRunning(); });
    EXPECT_NEAR(Now() - began, 5.0f, kSlack);
    EXPECT_EQ(match->PlayerScore(), c.playerScore);
    EXPECT_EQ(match->EnemyScore(), c.enemyScore);
    EXPECT_EQ(Filled(match->ScorePointsPlayer()), c.playerScore);
    EXPECT_EQ(Filled(match->ScorePointsEnemy()), c.enemyScore);
    EXPECT_EQ(Coins() - before, c.paid);
  }
  // Nobody was destroyed, so nobody moves up a health stage.
  ReachNextBattle();
  EXPECT_EQ(match->PlayerHPBarIndex(), 0);
  EXPECT_EQ(match->EnemyHPBarIndex(), 0);
}

TEST_F(GameplayManagerTest, LevelScoresPlayOnUntilTheyDiffer) {
  match->battlePhaseDuration = 3.0f;
  PlayRound(FactionType::Player);
  PlayRound(FactionType::Enemy);
  PlayRound(FactionType::Null);  // 2-2 after the last regular round
  EXPECT_FALSE(match->IsGameOver());
  EXPECT_EQ(match->ScorePointsPlayer().size(), 3u);
  PlayRound(FactionType::Null);  // 3-3: every marker is full, so one more each
  EXPECT_FALSE(match->IsGameOver());
  EXPECT_EQ(match->ScorePointsPlayer().size(), 4u);
  EXPECT_EQ(match->ScorePointsEnemy().size(), 4u);
  PlayRound(FactionType::Enemy);
  EXPECT_TRUE(match->IsGameOver());
  EXPECT_EQ(match->CurrentRound(), 5);
  EXPECT_EQ(Filled(match->ScorePointsPlayer()), 3);
  EXPECT_EQ(Filled(match->ScorePointsEnemy()), 4);
  test.StepSeconds(match->GameOverDelay + 3.0f * kFrame);
  EXPECT_EQ(log.gameOvers, std::vector<bool>{false});
}

TEST_F(GameplayManagerTest, SecondControllerRemovesItselfAndMenuIsRequested) {
  auto& second = test.CreateObject("SecondMatch").AddComponent<GameplayManager>();
  test.Step();
  EXPECT_EQ(GameplayManager::Instance(), match);
  EXPECT_NE(&second, match);
  match->ReturnToMenu();
  EXPECT_EQ(log.sceneRequests, std::vector<Kelvora::ESceneIndex>{Kelvora::ESceneIndex::EMainMenu});
}

}  // namespace
}  // namespace kelvora_test
