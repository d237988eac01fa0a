/*
 * Checks the three stages of a homing missile: a drift along its nose, a pause, and a chase that
 * turns and speeds up until its lifetime ends. Each test launches from the fixture's pool and
 * steps the world, using the pool's active count to see when a missile or its hit effect has been
 * handed back.
 */
#include <gtest/gtest.h>

#include "tests/game/combat/CombatFixture.h"

namespace kelvora_test {
namespace {

using engine::Vec3;

class MissileTest : public CombatFixture {};

TEST_F(MissileTest, ItDriftsAlongItsNoseWaitsThenChasesForItsLifeTime) {
  // Launched nose up, its target off to the right and out of reach.
  ShipHealthHandler& target = Target(FactionType::Enemy, {40.0f, 0.0f, 0.0f});
  Projectile_Homing& missile = Launch({1.0f, 0.0f, 0.0f}, 90.0f, target);
  const auto* prefab = weapons->GetMissile("missile");

  test.StepSeconds(0.25f);
  const Vec3 drifted = missile.transform().position();
  EXPECT_NEAR(drifted.x, 1.0f, 1e-5f);
  EXPECT_NEAR(drifted.y, 2.0f * 0.25f, 1e-5f) << "pushoutSpeed x pushoutDuration along the nose";
  EXPECT_NEAR(missile.transform().rotation(), 90.0f, 1e-4f);

  // The pause after the drift: it waits where it is, aiming at the target.
  const int waited = test.StepUntil([&] { return missile.IsChasing(); }, 120);
  EXPECT_NEAR(waited, 30, 1) << "delayAfterPushout";
  EXPECT_EQ(missile.Age(), 0.0f);
  EXPECT_NEAR(Vec3::Distance(missile.transform().position(), drifted), 0.0f, 1e-5f);
  EXPECT_GT(missile.LastMoveDir().x, 0.0f);

  // The lifetime counts from the chase.
  const int chased = test.StepUntil([&] { return pool().ActiveCount(*prefab) == 0; }, 240);
  EXPECT_NEAR(chased, 60, 1);
  EXPECT_EQ(Lost(target), 0.0f);
}

TEST_F(MissileTest, ItTurnsTowardItsTargetAndGainsSpeedByTheFrameTimeNotByTheFrame) {
  // The same second of chase at 60 and at 30 frames a second gains 60 x acceleration either way.
  for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(frame);
    ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 40.0f, 0.0f});
    Projectile_Homing& missile = Launch({0.0f, 0.0f, 0.0f}, 0.0f, target);
    while (!missile.IsChasing()) test.world().Step(frame);
    EXPECT_EQ(missile.CurrentSpeed(), 3.0f);
    // Half a second is 30 or 15 frames. Both must gain 0.1 x 60 x 0.5 = 3, from 3 to 6; a gain per
    // frame would leave the slower rate at 4.5.
    const int frames = static_cast<int>(std::lround(0.5f / frame));
    for (int i = 0; i < frames; ++i) test.world().Step(frame);
    EXPECT_NEAR(missile.CurrentSpeed(), 3.0f + 0.1f * 30.0f, 1e-3f);
    EXPECT_GT(missile.transform().rotation(), 60.0f) << "turned most of the way to its target above";
    pool().Return(missile.gameObject());
    engine::Destroy(target.gameObject());
  }
}

TEST_F(MissileTest, AHitWhileDriftingCountsAndLeavesItsEffectForItsDespawnDelay) {
  ShipHealthHandler& own = Target(FactionType::Player, {0.0f, 0.2f, 0.0f});
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 0.6f, 0.0f});
  Launch({0.0f, 0.0f, 0.0f}, 90.0f, target, 7.0f);
  const auto* effect = weapons->GetHitEffect(CarrierKind::Missile, "missile");
  // The limit of 15 frames equals the 0.25 s drift, so a hit found here came before the chase.
  ASSERT_GT(test.StepUntil([&] { return Lost(target) > 0.0f; }, 15), 0) << "hit before the drift ended";
  EXPECT_EQ(Lost(target), 7.0f);
  EXPECT_EQ(Lost(own), 0.0f) << "its own side is passed";
  EXPECT_EQ(pool().ActiveCount(*weapons->GetMissile("missile")), 0);
  EXPECT_EQ(pool().ActiveCount(*effect), 1);
  test.StepSeconds(0.2f);
  EXPECT_EQ(pool().ActiveCount(*effect), 0) << "handed back after fxDespawnDelay";
  EXPECT_EQ(pool().AvailableCount(*effect), 1);
}

}  // namespace
}  // namespace kelvora_test
