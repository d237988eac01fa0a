/*
 * Exercises each kind of shooting behaviour by building it from a definition onto a bare player
 * drone and firing it at an enemy target. What left the drone is read back through the object
 * pool, either as counts of active carriers or as the carriers themselves with their damage, side
 * and heading. The pool is shared by a whole test, so cases return everything in flight before the
 * next shot is counted. Delays and intervals follow game time, which the tests step at 60 frames a
 * second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/combat/SB_Arc.h"
#include "game/combat/SB_BurstShooter.h"
#include "game/combat/SB_Homing.h"
#include "game/combat/SB_Pulse.h"
#include "game/combat/ShooterDefinition.h"
#include "tests/game/combat/CombatFixture.h"

namespace kelvora_test {
namespace {

using engine::Vec3;
using Kelvora::Drovane::ShooterDefinition;
using Kelvora::Drovane::ShooterKind;
using Kelvora::Drovane::Gameplay::DroneShootingBehaviour;

// Fields not set here keep the defaults of ShooterDefinition; each test fills in those its kind
// needs.
ShooterDefinition Shooter(ShooterKind kind, const char* carrier) {
  ShooterDefinition definition;
  definition.kind = kind;
  definition.carrier = carrier;
  return definition;
}

class ShooterTest : public CombatFixture {
 protected:
  // A player drone at `at` turned `rotation` degrees, with the behaviour of `definition` set up
  // at `level`.
  DroneShootingBehaviour& Drone(const ShooterDefinition& definition, Vec3 at = {}, float rotation = 0.0f,
                                int level = 1) {
    // The health must be set up before the shooter's Init: a pulse takes the side opposite its own
    // health as its target and sends its first ring from Init.
    engine::GameObject& object = test.CreateObject("Drone");
    object.transform().SetPosition(at);
    object.transform().SetRotation(rotation);
    auto& health = object.AddComponent<ShipHealthHandler>();
    health.SetMaxHealth(10.0f);
    health.Init(FactionType::Player, 1.0f);
    DroneShootingBehaviour& shooter = Kelvora::Drovane::AddShooter(object, definition, *weapons);
    shooter.Init(level);
    return shooter;
  }

  // These count the active instances of one carrier in the whole world, whichever drone fired
  // them.
  int Shots() { return pool().ActiveCount(*weapons->GetProjectile("shot")); }
  int Missiles() { return pool().ActiveCount(*weapons->GetMissile("missile")); }
  int Waves() { return pool().ActiveCount(*weapons->GetWave("ring")); }
  void ReturnAll() { weapons->ReturnAllInFlight(pool()); }
};

TEST_F(ShooterTest, ASpreadFansItsProjectilesEvenlyAroundTheNose) {
  struct Case {
    int count;
    float angle;
    std::vector<float> offsets;
  };
  // The fan is split into count - 1 equal gaps centred on the nose: 40 degrees over 5 projectiles
  // gives gaps of 10, from -20 to 20. With a single projectile there is no gap to divide by.
  const Case cases[] = {
      {5, 40.0f, {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}},
      {3, 30.0f, {-15.0f, 0.0f, 15.0f}},
      {1, 30.0f, {0.0f}},  // a single projectile leaves along the nose
      {0, 30.0f, {}},
  };
  // Well off the nose, so the headings below show that the fan follows the drone's rotation and
  // not the direction to the target.
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 20.0f, 0.0f});
  for (const Case& each : cases) {
    SCOPED_TRACE(each.count);
    ShooterDefinition definition = Shooter(ShooterKind::Spread, "shot");
    definition.projectilesCount = each.count;
    definition.spreadShotAngle = each.angle;
    // A rotation of 400 degrees is the same as 40, which checks that a rotation beyond a full turn
    // does no harm to the fan.
    Drone(definition, {}, 400.0f).Fire(&target, {}, 2.0f);
    std::vector<float> offsets;
    for (Projectile2D* shot : Active<Projectile2D>()) {
      EXPECT_FALSE(shot->Homing);
      // Each projectile carries the full damage; it is not shared out over the fan.
      EXPECT_EQ(shot->Damage, 2.0f);
      EXPECT_EQ(shot->TargetFaction(), FactionType::Enemy);
      const float heading = std::atan2(shot->lastMoveDir.y, shot->lastMoveDir.x) * 180.0f / 3.14159265f;
      // The remainder folds the difference into -180 to 180 degrees. A heading of 20 gives 20 - 40
      // = -20, the left end of the expected list for five projectiles.
      offsets.push_back(std::remainder(heading - 40.0f, 360.0f));
    }
    // Sorted because the order in which the pool lists its active objects is not part of the test.
    std::sort(offsets.begin(), offsets.end());
    // Stops the test on a wrong count, as the loop below indexes both lists.
    ASSERT_EQ(offsets.size(), each.offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], each.offsets[i], 1e-3f);
    test.Step();
    EXPECT_EQ(Playing("tick"), each.count > 0 ? 1 : 0) << "one fire sound for the fan";
    // Without this the next case would count this case's projectiles as its own.
    ReturnAll();
    test.StepSeconds(0.1f);  // the click is over
  }
}

TEST_F(ShooterTest, ABurstFiresOneProjectileADelayOnGameTimeUntilItIsDisabled) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {15.0f, 0.0f, 0.0f});
  ShooterDefinition definition = Shooter(ShooterKind::Burst, "shot");
  definition.projectilesCount = 3;
  definition.delay = 0.2f;

  // The cast relies on AddShooter having built the behaviour that belongs to the Burst kind.
  auto& burst = static_cast<Kelvora::Drovane::Gameplay::SB_BurstShooter&>(Drone(definition));
  EXPECT_TRUE(burst.IsHoming());
  burst.Fire(&target, {}, 1.0f);
  EXPECT_EQ(Shots(), 1) << "the first at once";
  EXPECT_EQ(burst.RunningBursts(), 1);
  // With time standing still, 60 steps would be 1 s, five times the delay, yet the second shot
  // must not come.
  test.time().SetTimeScale(0.0f);
  test.Step(60);
  EXPECT_EQ(Shots(), 1) << "the delay is game time";
  test.time().SetTimeScale(1.0f);
  // Frame 0 stands for the shot already fired. The others are due every 0.2 * 60 = 12 frames, at
  // 12 and 24, with a frame of tolerance either way.
  std::vector<int> shotFrames{0};
  int endFrame = -1;
  for (int frame = 1; frame <= 60; ++frame) {
    const int before = Shots();
    test.Step();
    // A shot shows as a rise in the active count between two steps.
    if (Shots() > before) shotFrames.push_back(frame);
    // The test on endFrame keeps the first frame without a running burst.
    if (endFrame < 0 && burst.RunningBursts() == 0) endFrame = frame;
  }
  ASSERT_EQ(shotFrames.size(), 3u);
  EXPECT_NEAR(shotFrames[1], 12, 1);
  EXPECT_NEAR(shotFrames[2], 24, 1);
  EXPECT_NEAR(endFrame, 36, 1) << "the burst ends a delay after its last shot";
  ReturnAll();

  burst.Fire(&target, {}, 1.0f);
  // Disabled right after the first shot, while two more are still due at 0.2 and 0.4 s.
  burst.SetEnabled(false);
  test.StepSeconds(1.2f);
  EXPECT_EQ(Shots(), 0) << "the first shot is out of its life; nothing followed it";
  EXPECT_EQ(burst.RunningBursts(), 0);
}

TEST_F(ShooterTest, AHomingShooterDrawsEachLaunchPointAndFallsBackToItsOwnObject) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 20.0f, 0.0f});
  ShooterDefinition definition = Shooter(ShooterKind::Homing, "missile");
  // The three points differ in height, so the height alone tells which one was drawn.
  definition.spawnPoints = {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, 0.0f}};
  DroneShootingBehaviour& shooter = Drone(definition, {1.0f, 1.0f, 0.0f});
  // A fixed seed makes the 300 draws repeatable, so the check that each point comes up does not
  // hang on luck.
  engine::Random::Seed(7);
  std::vector<int> launches(3, 0);
  for (int shot = 0; shot < 300; ++shot) {
    shooter.Fire(&target, {}, 3.0f);
    const std::vector<Projectile_Homing*> missiles = Active<Projectile_Homing>();
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_EQ(missiles.front()->Damage, 3.0f);
    EXPECT_EQ(missiles.front()->TargetFaction(), FactionType::Enemy);
    // The drift has begun along the nose (+x); the height tells the point.
    const float y = missiles.front()->transform().position().y - 1.0f;
    // The cuts at 0.25 and -0.25 lie midway between the heights 0.5, 0 and -0.5. The drone stands
    // at height 1, so a missile at 1.5 gives 0.5 and belongs to point 0.
    const auto index = static_cast<std::size_t>(y > 0.25f ? 0 : (y < -0.25f ? 1 : 2));
    EXPECT_NEAR(y, definition.spawnPoints[index].y, 1e-5f);
    ++launches[index];
    // Keeps the count at one missile for the next round.
    ReturnAll();
  }
  for (int count : launches) EXPECT_GT(count, 0);

  // Built without launch points (content refuses that), it fires from the drone itself.
  ShooterDefinition bare = Shooter(ShooterKind::Homing, "missile");
  // At height 0 and with its nose along +x, so a missile leaving from the drone's own position
  // stays at height 0 as its drift begins.
  Drone(bare, {-2.0f, 0.0f, 0.0f}).Fire(&target, {}, 3.0f);
  const std::vector<Projectile_Homing*> missiles = Active<Projectile_Homing>();
  ASSERT_EQ(missiles.size(), 1u);
  EXPECT_NEAR(missiles.front()->transform().position().y, 0.0f, 1e-5f);
}

TEST_F(ShooterTest, APulseRingsFromInitOnItsIntervalAndItsShotsOnlySetTheirDamage) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.3f, 0.0f, 0.0f}, 0.1f);
  std::vector<float> disabled;
  const engine::Connection listening =
      target.OnShipDisabled.Connect([&](float seconds) { disabled.push_back(seconds); });
  ShooterDefinition definition = Shooter(ShooterKind::Pulse, "ring");
  definition.growthSpeed = 2.0f;
  definition.maxSize = 0.5f;
  definition.maxSizeMothership = 1.0f;
  definition.pulseInterval = 0.5f;
  // At level 2, set up below, this gives 0.5 + 2 * 0.25 = 1 s of disabling.
  definition.DisableDuration = DerivativeValue{0.5f, 0.25f, CalcType::Linear};
  auto& pulse = static_cast<Kelvora::Drovane::Gameplay::SB_Pulse&>(Drone(definition, {}, 0.0f, 2));
  EXPECT_EQ(pulse.TargetFaction(), FactionType::Enemy) << "the side opposite its own health";
  EXPECT_EQ(Waves(), 1) << "the first ring at once";
  // A ring reaches the target 0.2 s after it leaves.
  test.StepSeconds(1.3f);
  // The three rings arrive at 0.2, 0.7 and 1.2 s. Stopping at 1.3 s catches the third and stays
  // clear of the fourth, which leaves at 1.5 s.
  EXPECT_EQ(disabled, (std::vector<float>{1.0f, 1.0f, 1.0f})) << "rings at 0, 0.5 and 1 s, each disabling";
  EXPECT_EQ(Lost(target), 0.0f) << "no damage before the first shot";

  // Aimed at a mothership: the rings to come grow larger and carry the shot's damage.
  pulse.Fire(enemy->HealthHandler(), {}, 5.0f);
  // A ring lives 0.5 / 2 = 0.25 s, so the third one ended at 1.25 s and nothing is left in flight
  // from before the shot.
  EXPECT_EQ(Waves(), 0) << "a shot emits nothing";
  ASSERT_GT(test.StepUntil([&] { return Waves() == 1; }, 60), 0);
  const std::vector<PulseWave*> rings = Active<PulseWave>();
  ASSERT_EQ(rings.size(), 1u);
  // Aiming at the mothership switches the size from maxSize 0.5 to maxSizeMothership 1.
  EXPECT_EQ(rings.front()->MaxSize(), 1.0f);
  EXPECT_EQ(rings.front()->Damage(), 5.0f);
  EXPECT_EQ(rings.front()->Angle(), 360.0f);
  EXPECT_EQ(rings.front()->gameObject().parent()->parent(), &pulse.gameObject()) << "rings follow the drone";
  test.Step(30);
  // The stronger ring still hits the small target, although the shot was aimed at the mothership.
  // The 30 frames are 0.5 s: enough for this ring to arrive after 0.2 s, too short for the next
  // one to do so.
  EXPECT_EQ(Lost(target), 5.0f);
}

TEST_F(ShooterTest, TheRingsOfAPulseThatStopsGoBackToThePool) {
  ShooterDefinition definition = Shooter(ShooterKind::Pulse, "ring");
  definition.growthSpeed = 1.0f;
  definition.maxSize = 2.0f;
  definition.pulseInterval = 0.5f;
  DroneShootingBehaviour& pulse = Drone(definition);
  // A ring lives 2 / 1 = 2 s, so those sent at 0 and 0.5 s are both in flight and cannot vanish by
  // themselves in this test.
  test.StepSeconds(0.6f);
  ASSERT_EQ(Waves(), 2);
  pulse.SetEnabled(false);
  // No step lies between the disabling and this check, so the rings must go back at once and not
  // in a later frame.
  EXPECT_EQ(Waves(), 0);
  EXPECT_EQ(pool().AvailableCount(*weapons->GetWave("ring")), 2);
  test.StepSeconds(1.0f);
  EXPECT_EQ(Waves(), 0) << "no more rings";

  // Destroyed with its drone, a ring would be lost to the pool.
  DroneShootingBehaviour& other = Drone(definition);
  test.StepSeconds(0.6f);
  // The first pulse still exists but is disabled, so both rings belong to the second drone, taken
  // from the two that were returned.
  ASSERT_EQ(Waves(), 2);
  engine::Destroy(other.gameObject());
  test.Step();
  EXPECT_EQ(Waves(), 0);
  // Both rings are available again; had they been destroyed along with the drone, fewer would be
  // left.
  EXPECT_EQ(pool().AvailableCount(*weapons->GetWave("ring")), 2);
}

TEST_F(ShooterTest, AnArcLeavesAConeWhereItFiredTurnedWithTheNoseAtTheTargetsSide) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 1.0f, 0.0f}, 0.1f);
  // Lies along +x, 90 degrees off the nose as it fires and so well outside the 60 degree cone,
  // which reaches 30 degrees to either side.
  ShipHealthHandler& aside = Target(FactionType::Enemy, {1.0f, 0.0f, 0.0f}, 0.1f);
  ShooterDefinition definition = Shooter(ShooterKind::Arc, "ring");
  definition.growthSpeed = 3.0f;
  definition.maxSize = 3.0f;
  definition.angle = 60.0f;
  definition.DisableDuration = DerivativeValue{0.25f, 0.0f, CalcType::Linear};
  DroneShootingBehaviour& arc = Drone(definition, {}, 90.0f);
  arc.Fire(&target, {}, 4.0f);
  const std::vector<PulseWave*> waves = Active<PulseWave>();
  ASSERT_EQ(waves.size(), 1u);
  PulseWave& wave = *waves.front();
  EXPECT_EQ(wave.gameObject().parent(), nullptr) << "left where it was fired";
  EXPECT_NEAR(wave.transform().rotation(), 90.0f, 1e-4f);
  EXPECT_EQ(wave.TargetFaction(), FactionType::Enemy);
  EXPECT_EQ(wave.Angle(), 60.0f);
  EXPECT_EQ(wave.DisableDuration, 0.25f);
  // Now the nose points at the second target. A wave that turned with the drone would hit it.
  arc.transform().SetRotation(0.0f);
  test.Step();
  EXPECT_EQ(Playing("tick"), 1);
  // Still short of the wave's life of 3 / 3 = 1 s, so its rotation can be read while it is in
  // flight.
  test.StepSeconds(0.9f);
  EXPECT_NEAR(wave.transform().rotation(), 90.0f, 1e-4f) << "the drone turning does not turn it";
  EXPECT_EQ(Lost(target), 4.0f);
  EXPECT_EQ(Lost(aside), 0.0f) << "outside the cone";
}

TEST_F(ShooterTest, AShotWithoutATargetFiresNothing) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 20.0f, 0.0f});
  // Pulse is missing from the list because its rings follow its interval and not its shots.
  const ShooterKind kinds[] = {ShooterKind::SingleLine, ShooterKind::Spread, ShooterKind::Burst,
                               ShooterKind::Homing, ShooterKind::Arc};
  for (const ShooterKind kind : kinds) {
    SCOPED_TRACE(Kelvora::Drovane::ShooterKindName(kind));
    const char* carrier =
        kind == ShooterKind::Homing ? "missile" : (kind == ShooterKind::Arc ? "ring" : "shot");
    // One definition serves the different kinds: the spawn point is for the shooters that use one,
    // the growth values are for the arc.
    ShooterDefinition definition = Shooter(kind, carrier);
    definition.spawnPoints = {{0.2f, 0.0f}};
    definition.growthSpeed = 2.0f;
    definition.maxSize = 2.0f;
    DroneShootingBehaviour& shooter = Drone(definition);
    shooter.Fire(&target, {}, 1.0f);
    // Proves that the setup can fire at all; without it the zero below would mean nothing.
    ASSERT_EQ(Shots() + Missiles() + Waves(), 1) << "a shot with a target fires";
    ReturnAll();
    // The target of the last shot is still known, but this one has none.
    shooter.Fire(nullptr, {}, 1.0f);
    // Half a second, so that a shot sent late would show as well.
    test.Step(30);
    EXPECT_EQ(Shots() + Missiles() + Waves(), 0);
  }
}

TEST_F(ShooterTest, AShooterBuiltWithoutItsCarrierLogsItAndFiresNothing) {
  // Must exist before the drone is built, since the first error is logged while the shooter is
  // added.
  engine::LogCapture log;
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 20.0f, 0.0f});
  // The id exists in the catalogue, but as a missile; a spread looks among the projectiles and
  // does not find it.
  DroneShootingBehaviour& shooter = Drone(Shooter(ShooterKind::Spread, "missile"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "AddShooter: the weapon catalogue has no projectile \"missile\"; Drone fires nothing"));
  shooter.Fire(&target, {}, 1.0f);
  shooter.Fire(&target, {}, 1.0f);
  EXPECT_EQ(Shots() + Missiles(), 0);
  // Two shots, one message: a shooter that cannot fire must not fill the log.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Drone: the shooting behaviour has no projectile to fire"), 1);
}

}  // namespace
}  // namespace kelvora_test
