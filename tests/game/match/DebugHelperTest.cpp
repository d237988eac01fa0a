/*
 * Checks that keypad keys make the debug helper destroy a mothership, and that this ends the
 * battle and scores the round within one frame. The helper keeps references to both health
 * handlers. It fills them early when a match is there, and otherwise on a later key press.
 */
#include "game/match/DebugHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Keyboard.h"
#include "tests/game/match/MatchFixture.h"

namespace kelvora_test {
namespace {

using engine::Key;

class DebugHelperTest : public MatchFixture {
 protected:
  // The base fixture is built first, so with a match the ships and the match are in place before
  // the helper is added.
  explicit DebugHelperTest(bool withMatch = true) : MatchFixture(withMatch) {
    helper = &test.CreateObject("Debug").AddComponent<DebugHelper>();
    // Both ships feed one counter, so a single check at the end covers them.
    for (SpaceShip* ship : {player, enemy})
      ship->HealthHandler()->OnShipDisabled.Add([this](float) { ++disables; });
  }

  DebugHelper* helper = nullptr;
  int disables = 0;
};

TEST_F(DebugHelperTest, KeypadKeysDestroyAMothershipAndTheRoundIsScoredInThatFrame) {
  struct Case {
    Key key;
    SpaceShip* destroyed;
    int playerScore;
    int enemyScore;
  };
  // The scores add up over the cases: plus destroys the enemy for 1-0, then minus destroys the
  // player for 1-1. Reordering the rows would break the expected numbers.
  const Case cases[] = {{Key::KeypadPlus, enemy, 1, 0}, {Key::KeypadMinus, player, 1, 1}};
  test.Step();
  EXPECT_EQ(helper->hh_player.get(), player->HealthHandler());
  EXPECT_EQ(helper->hh_enemy.get(), enemy->HealthHandler());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destroyed == enemy ? "keypad plus" : "keypad minus");
    ReachNextBattle();
    input.Press(c.key);
    test.Step();
    EXPECT_FALSE(match->IsBattleRunning());
    EXPECT_EQ(c.destroyed->HealthHandler()->CurrentHealth(), 0.0f);
    EXPECT_EQ(match->PlayerScore(), c.playerScore);
    EXPECT_EQ(match->EnemyScore(), c.enemyScore);
    EXPECT_EQ(log.roundsEnded.size(), static_cast<std::size_t>(match->CurrentRound()));
  }
  EXPECT_EQ(disables, 0) << "the hit disables nothing";
}

// Runs the same setup without a match, so the helper comes first.
class DebugHelperWithoutMatchTest : public DebugHelperTest {
 protected:
  DebugHelperWithoutMatchTest() : DebugHelperTest(false) {}
};

TEST_F(DebugHelperWithoutMatchTest, KeysDoNothingUntilAMatchStartsAndThenFindItsShips) {
  input.Press(Key::KeypadPlus).Press(Key::KeypadMinus);
  test.Step(3);
  EXPECT_FALSE(helper->hh_player);
  EXPECT_FALSE(helper->hh_enemy);
  EXPECT_EQ(player->HealthHandler()->CurrentHealth(), player->HealthHandler()->MaxHealth());
  EXPECT_EQ(enemy->HealthHandler()->CurrentHealth(), enemy->HealthHandler()->MaxHealth());

  // The match starts after the helper did; a key press looks its ships up.
  AddMatch();
  ReachNextBattle();
  // Reaching the battle does not fill the reference; the key press below does.
  EXPECT_FALSE(helper->hh_enemy);
  input.Press(Key::KeypadPlus);
  test.Step();
  EXPECT_EQ(helper->hh_enemy.get(), enemy->HealthHandler());
  EXPECT_EQ(match->PlayerScore(), 1);
  EXPECT_EQ(log.roundsEnded, std::vector<int>{1});
}

}  // namespace
}  // namespace kelvora_test
