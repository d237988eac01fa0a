/*
 * Checks when a destroyed drone earns the player coins, and how many. Both tests spawn drones into
 * a running battle and compare the Coins() total before and after, one killing them through Kill
 * and the other letting the match clear them away.
 */
#include "game/combat/DroneRewardHandler.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Connection.h"
#include "tests/game/combat/DroneFixture.h"

namespace kelvora_test {
namespace {

using DroneRewardHandlerTest = DroneFixture;

TEST_F(DroneRewardHandlerTest, PaysForEachEnemyDroneKilledOnce) {
  struct Case {
    const char* name;
    FactionType side;
    int level;
    DerivativeValue reward;
    int hits;  // lethal ones, a frame apart, while the drone goes
    std::int64_t paid;
  };
  // A reward is base + step * level, so 5 + 2 * 3 = 11 at level 3. A tie rounds to the even
  // neighbour, which turns 2.5 into 2 rather than 3.
  const Case cases[] = {
      {"an enemy of level 3 at 5 + 2 a level", FactionType::Enemy, 3, {5.0f, 2.0f, CalcType::Linear}, 1, 11},
      {"a player's drone", FactionType::Player, 3, {5.0f, 2.0f, CalcType::Linear}, 1, 0},
      {"hit again while it goes", FactionType::Enemy, 0, {1.0f, 0.0f, CalcType::Linear}, 3, 1},
      {"rounded, ties to even", FactionType::Enemy, 0, {2.5f, 0.0f, CalcType::Linear}, 1, 2},
  };
  StartBattle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DroneDefinition definition = TestDrone();
    definition.rewardValue = c.reward;
    const bool isPlayer = c.side == FactionType::Player;
    DroneShip& drone =
        Spawn(Template(definition), c.side, isPlayer ? kPlayerSpawn : kEnemySpawn, 0.0f, c.level);
    // The cases share one world and its coins add up, so each is judged by the difference.
    const std::int64_t before = Coins();
    for (int hit = 0; hit < c.hits; ++hit) {
      Kill(drone);
      test.Step();
    }
    EXPECT_EQ(Coins() - before, c.paid);
  }
}

TEST_F(DroneRewardHandlerTest, DronesClearedAtTheBuildStartPayNothing) {
  // Must be set before the battle starts; the fixture's 600 s would outlast the 600 frames, about
  // 10 s, allowed below.
  match->settings.battlePhaseDuration = 1.0f;
  StartBattle();
  // Held through a Ref because the drone is destroyed during the test, and the Ref can then be
  // tested for it.
  engine::Ref<DroneShip> drone = &Spawn(Template(), FactionType::Enemy, kEnemySpawn);
  int notices = 0;
  const engine::Connection listening = drone->OnDroneDestroyed.Connect([&](DroneShip&) { ++notices; });
  const std::int64_t before = Coins();
  // The battle runs out (a draw pays nothing here), and the next build phase clears the field.
  ASSERT_GT(test.StepUntil([&] { return match->CurrentRound() == 2; }, 600), 0);
  test.Step();
  EXPECT_FALSE(drone);
  EXPECT_TRUE(match->Drones().empty());
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(Coins(), before);
}

}  // namespace
}  // namespace kelvora_test
