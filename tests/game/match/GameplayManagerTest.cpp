/*
 * Plays whole matches through the controller and checks phases, countdown, scoring, rewards,
 * health stages, pausing and the end of the game. A round runs from a build countdown through a
 * short delay into a battle, which ends when a ship is destroyed or time runs out. The result
 * moves the score, the markers and the coins, and then either a new round or the game over
 * follows. The fixture supplies the ships, the event log and helpers that step until a state is
 * reached, so many expectations depend on the rounds played before them in the same test.
 */
#include "game/match/GameplayManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "tests/game/match/MatchFixture.h"

namespace kelvora_test {
namespace {

// Adds nothing to the shared fixture; it gives these tests their own suite name and a base for the
// parameterised ones.
class GameplayManagerTest : public MatchFixture {};

TEST_F(GameplayManagerTest, FirstBuildCountdownStartsThreeSecondsInAndTheHandFollowsTheFeedback) {
  test.Step();
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::PREP);
  EXPECT_EQ(match->ScorePointsPlayer().size(), 3u);
  EXPECT_EQ(match->ScorePointsEnemy().size(), 3u);
  EXPECT_EQ(Filled(match->ScorePointsPlayer()), 0);

  StepUntil([&] { return match->CurrentRound() == 1; });
  // Round 1 and its build phase begin at 3 s, but the phase event and the hand come a second
  // later, after the feedback. The 4 s below is that sum.
  EXPECT_NEAR(Now(), 3.0f, kSlack);
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Build);
  EXPECT_TRUE(hand->shapes().empty()) << "the hand waits for the build feedback";
  EXPECT_TRUE(log.phases.empty());

  StepUntil([&] { return !log.phases.empty(); });
  EXPECT_NEAR(log.phases[0].at, 4.0f, kSlack);
  EXPECT_EQ(log.phases[0].phase, GameplayPhases::Build);
  EXPECT_EQ(hand->shapes().size(), 4u);
}

// In the first case the countdown drops from about 10 s to 2 s. In the second only 1.5 s are left,
// so moving it to 2 s would lengthen the wait, and it has to run on.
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
    // With equal times both sides report in the same frame, so there is no stretch with one side
    // ready to check.
    if (c.enemyReadyAt < c.playerReadyAt) {
      test.Step();
      // The wait above can stop up to one frame below the mark and the step takes off another,
      // hence the allowance of two frames.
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
    // The next case needs a fresh round, so this battle is played to its end.
    StepUntil([&] { return !match->IsBattleRunning(); });  // the round runs out on time
  }
}

TEST_F(GameplayManagerTest, CountdownRunningOutMakesBothReadyAndTheBattleFollows) {
  StepUntil([&] { return match->CurrentRound() == 1; });
  // The timer stops being updatable when the countdown has run out, which marks the start of the
  // delay measured below.
  StepUntil([&] { return !match->CanUpdateTimer(); });
  const float ranOut = Now();
  EXPECT_TRUE(match->IsPlayerBattleReady());
  EXPECT_TRUE(match->IsEnemyBattleReady());
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Build);
  EXPECT_EQ(match->timerText->text, "");
  // Being ready does not start the battle at once: the phase stays Build until phaseChangeDelay
  // has passed.
  StepUntil([&] { return match->CurrentPhase() == GameplayPhases::Battle; });
  EXPECT_NEAR(Now() - ranOut, match->settings.phaseChangeDelay, kSlack);
  EXPECT_TRUE(hand->shapes().empty()) << "the hand is cleared for the battle";
  EXPECT_EQ(log.phases.back().phase, GameplayPhases::Battle);
}

TEST_F(GameplayManagerTest, DestructionIsScoredAtOnceAndLaterReportsAreIgnored) {
  ReachNextBattle();
  // This takes a ship and destroys it in the sense of the battle; the ship object remains and is
  // used again in later rounds.
  Destroy(*enemy);
  EXPECT_FALSE(match->IsBattleRunning());
  EXPECT_EQ(match->PlayerScore(), 1);
  EXPECT_EQ(log.roundsEnded, std::vector<int>{1});
  EXPECT_EQ(Filled(match->ScorePointsPlayer()), 1);

  // The battle is already decided, so neither the player's loss nor a second report for the enemy
  // may change scores, events or markers.
  Destroy(*player);
  Destroy(*enemy);
  EXPECT_EQ(match->PlayerScore(), 1);
  EXPECT_EQ(match->EnemyScore(), 0);
  EXPECT_EQ(log.roundsEnded.size(), 1u);
  EXPECT_EQ(Filled(match->ScorePointsEnemy()), 0);

  const float scored = Now();
  StepUntil([&] { return match->CurrentRound() == 2; });
  // The next build phase follows two seconds after the score.
  EXPECT_NEAR(Now() - scored, 2.0f, kSlack);
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Build);
}

// One run of rounds and whether the match should be over after the last of them. With record set,
// a majority does not end the match early.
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
  // The three extra frames keep the check clear of the exact frame on which the delay ends.
  test.StepSeconds(match->settings.GameOverDelay + 3.0f * kFrame);
  if (c.over) {
    // Exactly one event, with true for a player win; the player leads in both finished cases.
    EXPECT_EQ(log.gameOvers, std::vector<bool>{true});
    EXPECT_EQ(match->CurrentRound(), static_cast<int>(c.winners.size())) << "no further round";
    EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Battle);
  } else {
    EXPECT_TRUE(log.gameOvers.empty());
    StepUntil([&] { return match->CurrentRound() == static_cast<int>(c.winners.size()) + 1; });
  }
}

// With three rounds, 2-0 is a majority and ends the match, while 1-1 does not. In record mode 2-0
// plays on, and 2-1 ends it because all three rounds are done.
INSTANTIATE_TEST_SUITE_P(
    ThreeRounds, MatchEndTest,
    testing::Values(MatchEndCase{false, {FactionType::Player, FactionType::Player}, true},
                    MatchEndCase{false, {FactionType::Player, FactionType::Enemy}, false},
                    MatchEndCase{true, {FactionType::Player, FactionType::Player}, false},
                    MatchEndCase{
                        true, {FactionType::Player, FactionType::Player, FactionType::Enemy}, true}));

TEST_F(GameplayManagerTest, RoundRewardIsReadAtTheRoundNumber) {
  match->settings.Reward_WinBattle = DerivativeValue{10.0f, 5.0f, CalcType::Linear};
  match->settings.Reward_LooseBattle = DerivativeValue{3.0f, 0.0f, CalcType::Linear};
  struct Case {
    FactionType winner;
    std::int64_t paid;
  };
  // Losing round 1 pays 3, as that reward does not grow. Winning round 2 pays 10 + 5 * 2 = 20;
  // counting rounds from zero would give 15.
  const Case cases[] = {{FactionType::Enemy, 3}, {FactionType::Player, 20}};
  for (const Case& c : cases) {
    const std::int64_t before = Coins();
    PlayRound(c.winner);
    EXPECT_EQ(Coins() - before, c.paid) << "round " << match->CurrentRound();
  }
}

// Levels from the save and rewards from the content at the ends of their range.
struct MatchLimitCase {
  std::int32_t xpLevel, botLevelMod;
  float reward;
  std::int64_t coinsBefore, coinsAfter;
  const char* playerLabel;
  const char* opponentLabel;
  Kelvora::ProgressionTier tier = Kelvora::ProgressionTier::EASY;
};

class MatchLimitTest : public GameplayManagerTest, public testing::WithParamInterface<MatchLimitCase> {};

TEST_P(MatchLimitTest, RewardsSaturateTheCoinsAndLevelLabelsStayInRange) {
  const MatchLimitCase& c = GetParam();
  auto& record = Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
  record.XPLevel = c.xpLevel;
  record.CurrentBotLevelMod = c.botLevelMod;
  record.CurrentBotTier = c.tier;
  match->txt_lvl_plyr = &test.CreateObject("PlayerLevel").AddComponent<engine::ui::Text>();
  match->txt_lvl_opp = &test.CreateObject("OpponentLevel").AddComponent<engine::ui::Text>();
  // With no growth per round the reward is the same in whichever round it is read.
  match->settings.Reward_WinBattle = DerivativeValue{c.reward, 0.0f, CalcType::Linear};
  // The call takes a change and not a total, so the difference brings the balance to coinsBefore.
  CurrencyManager::Instance()->UpdateCurrencyCount(CurrencyType::CURRENCY_COIN, c.coinsBefore - Coins());
  PlayRound(FactionType::Player);
  EXPECT_EQ(Coins(), c.coinsAfter);
  EXPECT_EQ(match->txt_lvl_plyr->text, c.playerLabel);
  EXPECT_EQ(match->txt_lvl_opp->text, c.opponentLabel);
}

constexpr std::int32_t kIntTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntBottom = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();

// The player label is the stored level plus one, and the opponent label adds the modifier, so 5
// and -2 give 6 and 4. At the upper limit the sums stop at 2147483647. At the lower limit the
// opponent level is held at 1, while the player label shows the plain sum. Coins stop at either
// end of the 64-bit range: kTop - 3 plus 10 gives kTop.
INSTANTIATE_TEST_SUITE_P(
    Limits, MatchLimitTest,
    testing::Values(MatchLimitCase{5, -2, 15.0f, 20, 35, "level 6", "level 4 - EASY -2"},
                    MatchLimitCase{3, 1, 15.0f, 20, 35, "level 4", "level 5 - HARD +1",
                                   Kelvora::ProgressionTier::HARD},
                    MatchLimitCase{0, 0, 1e30f, 20, kTop, "level 1", "level 1 - EASY +0"},
                    MatchLimitCase{kIntTop, kIntTop, -1e30f, -20, kBottom, "level 2147483647",
                                   "level 2147483647 - EASY +2147483647"},
                    MatchLimitCase{kIntBottom, kIntBottom, 10.0f, kTop - 3, kTop, "level -2147483647",
                                   "level 1 - EASY -2147483648"}));

TEST_F(GameplayManagerTest, HealthStageStopsAtTwoAndItsMultiplierKeepsCompounding) {
  // Record mode matters here: the player loses every round, and a majority of five would otherwise
  // end the match before the fourth battle.
  ConfigureRegistry(5, true, 1.5f, 0.25f);  // 1.75 at stage 1, 2 at stage 2
  struct Case {
    int stage;
    float maxHealth;
  };
  // Each loss multiplies the current maximum: 1000 * 1.75 = 1750, then * 2 = 3500. The stage stays
  // at 2 after that, but the factor 2 is applied again and gives 7000.
  const Case cases[] = {{0, 1000.0f}, {1, 1750.0f}, {2, 3500.0f}, {2, 7000.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ReachNextBattle();
    ShipHealthHandler& health = *player->HealthHandler();
    EXPECT_EQ(match->PlayerHPBarIndex(), c.stage);
    EXPECT_FLOAT_EQ(health.MaxHealth(), c.maxHealth);
    EXPECT_EQ(health.healthBar.get(), match->hPBars_player[static_cast<std::size_t>(c.stage)].get());
    EXPECT_FLOAT_EQ(match->HpBeforeBattlePlayer(), c.maxHealth);
    // The enemy is never destroyed in this test, so its stage and maximum stay as they began.
    EXPECT_EQ(match->EnemyHPBarIndex(), 0);
    EXPECT_FLOAT_EQ(enemy->HealthHandler()->MaxHealth(), 1000.0f);
    // Losing the ship is what moves the player up a stage for the next battle.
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
  // The Null row repeats the Enemy row, so a caller without a faction gets the enemy ship, with
  // the player as its opponent.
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
  // Lets the countdown get under way, so that the value compared below is one in mid-run.
  test.Step(10);
  match->PauseGame();
  const float left = match->Timer();
  test.Step(60);
  EXPECT_TRUE(GameplayManager::IsGamePaused());
  // Exact equality is intended: a paused countdown must not lose even a fraction of a frame.
  EXPECT_EQ(match->Timer(), left);
  match->UnPauseGame();
  test.Step();
  EXPECT_FALSE(GameplayManager::IsGamePaused());
  EXPECT_LT(match->Timer(), left);
  EXPECT_EQ(log.pauses, (std::vector<bool>{true, false}));
}

TEST_F(GameplayManagerTest, AScoreMarkerDestroyedDuringTheMatchIsSkippedWhenItsRoundIsScored) {
  ReachNextBattle();
  engine::Destroy(match->ScorePointsPlayer()[0]->gameObject());
  test.Step();
  Destroy(*enemy);  // the round the gone marker stood for
  EXPECT_EQ(match->PlayerScore(), 1);
  // The list keeps its length with an empty entry at index 0, so the later markers still stand for
  // their own rounds.
  ASSERT_EQ(match->ScorePointsPlayer().size(), 3u);
  EXPECT_FALSE(match->ScorePointsPlayer()[0]);
  // The score counts the win although there is no marker left to fill.
  EXPECT_EQ(Filled(match->ScorePointsPlayer()), 0);

  PlayRound(FactionType::Player);
  EXPECT_EQ(match->PlayerScore(), 2);
  // The second win fills index 1, since the score picks the marker and not the first free one.
  EXPECT_TRUE(match->ScorePointsPlayer()[1]->filler->gameObject().activeInHierarchy());
  EXPECT_EQ(Filled(match->ScorePointsPlayer()), 1);
  EXPECT_TRUE(match->IsGameOver());
}

TEST_F(GameplayManagerTest, APausedMatchThatIsDestroyedLeavesTheNextOneRunning) {
  StepUntil([&] { return match->CurrentRound() == 1; });
  match->PauseGame();
  // From here until AddMatch the match pointer must not be used, because its object is gone.
  engine::Destroy(match->gameObject());
  test.Step();
  ASSERT_EQ(GameplayManager::Instance(), nullptr);
  // The paused state must end with the match that set it, or the next countdown would stand still.
  EXPECT_FALSE(GameplayManager::IsGamePaused());

  AddMatch();
  test.Step();
  EXPECT_EQ(GameplayManager::Instance(), match);
  EXPECT_FALSE(GameplayManager::IsGamePaused());
  const float startedAt = Now();
  StepUntil([&] { return match->CurrentRound() == 1; }, 100);
  EXPECT_NEAR(Now() - startedAt, 3.0f, kSlack) << "its countdown runs on a clock that runs";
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
  // Shortens the battle so that running out of time comes quickly; no ship is destroyed in these
  // rounds.
  match->settings.battlePhaseDuration = 5.0f;
  match->settings.Reward_WinBattle = DerivativeValue{7.0f, 0.0f, CalcType::Linear};
  match->settings.Reward_DrawBattle = DerivativeValue{4.0f, 0.0f, CalcType::Linear};
  // The lower damage wins, so the scores run 1-0, 1-1 and then 2-2, as a draw gives both sides a
  // point. The player is paid 7 for the win, nothing for the loss and 4 for the draw.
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
    // Read before the battle ends, so the difference is the pay for this round alone.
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
  // The health stage depends on being destroyed and not on losing: the player lost a round on
  // damage and stays at stage 0.
  EXPECT_EQ(match->PlayerHPBarIndex(), 0);
  EXPECT_EQ(match->EnemyHPBarIndex(), 0);
}

TEST_F(GameplayManagerTest, LevelScoresPlayOnUntilTheyDiffer) {
  // Drawn rounds have to run out of time, so a short battle keeps the test short.
  match->settings.battlePhaseDuration = 3.0f;
  PlayRound(FactionType::Player);
  PlayRound(FactionType::Enemy);
  PlayRound(FactionType::Null);  // 2-2 after the last regular round
  EXPECT_FALSE(match->IsGameOver());
  EXPECT_EQ(match->ScorePointsPlayer().size(), 3u);
  PlayRound(FactionType::Null);  // 3-3: every marker is full, so one more each
  EXPECT_FALSE(match->IsGameOver());
  EXPECT_EQ(match->ScorePointsPlayer().size(), 4u);
  EXPECT_EQ(match->ScorePointsEnemy().size(), 4u);
  // The enemy goes from 3-3 to 3-4. That first difference after the regular rounds ends the match
  // in round 5.
  PlayRound(FactionType::Enemy);
  EXPECT_TRUE(match->IsGameOver());
  EXPECT_EQ(match->CurrentRound(), 5);
  EXPECT_EQ(Filled(match->ScorePointsPlayer()), 3);
  EXPECT_EQ(Filled(match->ScorePointsEnemy()), 4);
  test.StepSeconds(match->settings.GameOverDelay + 3.0f * kFrame);
  // The single event carries false because the player lost.
  EXPECT_EQ(log.gameOvers, std::vector<bool>{false});
}

TEST_F(GameplayManagerTest, SecondControllerRemovesItselfAndMenuIsRequested) {
  auto& second = test.CreateObject("SecondMatch").AddComponent<GameplayManager>();
  // Gives the second controller a frame to remove itself; after that its address is compared but
  // the object is not used.
  test.Step();
  EXPECT_EQ(GameplayManager::Instance(), match);
  EXPECT_NE(&second, match);
  match->ReturnToMenu();
  EXPECT_EQ(log.sceneRequests, std::vector<Kelvora::ESceneIndex>{Kelvora::ESceneIndex::EMainMenu});
}

}  // namespace
}  // namespace kelvora_test
