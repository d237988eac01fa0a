/*
 * Spawns drones into a stepped test world and checks how they aim, launch, fly, stop, fire, change
 * target and die. A test adjusts a DroneDefinition, makes a template of it, spawns it for one side
 * and steps frames until a condition holds, then compares position, velocity and the shots its
 * counting shooter recorded. Drones act only while a battle is running, so a test calls
 * StartBattle before it expects movement or fire. Tests that spawn inside a case loop share one
 * battle, and destroy what a case spawned before the next begins.
 */
#include "game/combat/DroneShip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/ship/modules/StatType.h"
#include "tests/game/combat/DroneFixture.h"

namespace kelvora_test {
namespace {

using Kelvora::Drovane::Gameplay::StatType;

class DroneShipTest : public DroneFixture {
 protected:
  // Tests get the default, a world with a match. The flag exists for the derived suite at the end,
  // which starts with none.
  explicit DroneShipTest(bool withMatch = true) : DroneFixture(withMatch) {}

  // A drone that never moves on its own: it stands where it is put, as a target or an obstacle.
  static DroneDefinition StillDrone(int id = 9) {
    // Each override removes one way of interfering with a test: a bombarder keeps to the
    // mothership when enemy drones come near, speed 0 stops its cruise, no push-out means no
    // launch movement, and a fire rate of 0 adds no shots. Other drones can still nudge it.
    DroneDefinition drone = TestDrone(id);
    drone.droneType = DroneTypes::BOMBARDER;
    drone.normalSpeed = 0.0f;
    drone.pushOutOnSpawn = false;
    drone.fireRatePerSecond = DerivativeValue{0.0f, 0.0f, CalcType::Linear};
    return drone;
  }

  // Steps until `drone` stands at its attack distance.
  void StepUntilReached(const DroneShip& drone) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // after a timeout and its later checks may fail as well.
    ASSERT_GT(test.StepUntil([&] { return drone.HasReachedStoppingDist(); }, 600), 0) << "never arrived";
  }
  // The count covers all shots since the drone was spawned, not since this call. To wait for a
  // further shot, pass the current size plus one.
  void StepUntilShots(const DroneShip& drone, std::size_t count) {
    ASSERT_GT(test.StepUntil([&] { return Shooter(drone).shots.size() >= count; }, 1200), 0) << "never fired";
  }
  void StepUntilPushedOut(const DroneShip& drone) {
    ASSERT_GT(test.StepUntil([&] { return !drone.IsPushingOut(); }, 600), 0);
  }
  double WallClock() { return test.time().realtimeSinceStartup(); }
};

// Checks the point beside the enemy ship that a drone flies to. A given offset keeps its size
// whatever the template says, as 0.75 x -2 = -1.5 gives a length of 1.5. Without one, the length
// is drawn between 1 and the authored offsetDistance, in whichever order they come: 3.0 gives 1 to
// 3, 0.5 gives 0.5 to 1.
TEST_F(DroneShipTest, AimsBesideTheEnemyMothershipOnTheSideItCameFrom) {
  StartBattle();
  struct Case {
    const char* name;
    FactionType side;
    float spawnX;
    std::optional<float> offset;  // as the spawner passes it
    float authored;               // offsetDistance of the template
    float shortest, longest;      // of the offset in use
  };
  // The producer passes 0.75 x (spawn x - ship x), the waves and the playback spawn x - ship x.
  const Case cases[] = {
      {"player drone 3 to +x", FactionType::Player, 3.0f, 2.25f, 1.0f, 2.25f, 2.25f},
      {"enemy drone 3 to +x", FactionType::Enemy, 3.0f, 3.0f, 1.0f, 3.0f, 3.0f},
      {"player drone 2 to -x", FactionType::Player, -2.0f, -1.5f, 1.0f, 1.5f, 1.5f},
      {"drawn up to the authored offset", FactionType::Player, 2.0f, std::nullopt, 3.0f, 1.0f, 3.0f},
      {"drawn for the enemy", FactionType::Enemy, -2.0f, std::nullopt, 3.0f, 1.0f, 3.0f},
      // An authored offset below 1 is the lower end of the draw, not an empty range.
      {"authored below 1", FactionType::Player, 1.0f, std::nullopt, 0.5f, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DroneDefinition definition = TestDrone();
    definition.offsetDistance = c.authored;
    const bool isPlayer = c.side == FactionType::Player;
    const engine::Vec3 spawn{c.spawnX, (isPlayer ? kPlayerSpawn : kEnemySpawn).y, 0.0f};
    DroneShip& drone = Spawn(Template(definition), c.side, spawn, c.offset);
    const SpaceShip& target = isPlayer ? *enemy : *player;
    ASSERT_EQ(drone.Target(), &target.gameObject());
    EXPECT_TRUE(drone.IsTargetingMotherShip());

    // The length is compared rather than one coordinate, because the offset lies across the line
    // of approach and that line is slanted for a spawn away from the ship's x.
    const engine::Vec3 offset = drone.OffsetPos();
    const engine::Vec3 approach = target.transform().position() - spawn;
    EXPECT_GE(offset.Magnitude(), c.shortest - 1e-4f);
    EXPECT_LE(offset.Magnitude(), c.longest + 1e-4f);
    // A dot product of 0 means the two vectors are at right angles. The tolerance is wider than
    // for the length since the product scales with the distance flown.
    EXPECT_NEAR(offset.x * approach.x + offset.y * approach.y, 0.0f, 1e-3f) << "beside the line of approach";
    // Both sides aim at the side of the enemy ship they spawned on: the enemy's sign flip and its
    // reversed approach cancel out.
    EXPECT_GT(offset.x * c.spawnX, 0.0f);
    EXPECT_FLOAT_EQ(drone.AimPoint().x, target.transform().position().x + offset.x);
    engine::Destroy(drone.gameObject());
  }

  // An explicit 0 differs from a missing offset: it is used as it is, while a missing one is drawn
  // and cannot come out as 0 with these templates.
  DroneShip& ahead = Spawn(Template(), FactionType::Player, kPlayerSpawn, 0.0f);
  EXPECT_EQ(ahead.OffsetPos(), engine::Vec3{}) << "no offset: the ship's centre";
}

// Two shots a second times the ship's multiplier of 1 + 0.5 gives three a second, an interval of
// 1/3 s. The test then follows one drone from spawn through arrival to steady fire.
TEST_F(DroneShipTest, StopsAtItsAttackDistanceAndFiresOnTheWallClockInterval) {
  DroneDefinition definition = TestDrone();
  definition.fireRatePerSecond = DerivativeValue{2.0f, 0.0f, CalcType::Linear};
  AddStat(*player, StatType::FireRateMultiplier, 0.5f);
  StartBattle();
  ASSERT_FLOAT_EQ(player->FireRateMultiplier(), 1.5f);

  // Read before the spawn, so the first shot can be held to a full interval since the drone
  // appeared. Shots are stamped from the same clock, otherwise the difference would mean nothing.
  const double spawnedAt = WallClock();
  DroneShip& drone = Spawn(Template(definition), FactionType::Player, kPlayerSpawn);
  EXPECT_FLOAT_EQ(drone.FireInterval(), 1.0f / 3.0f);
  EXPECT_EQ(Shooter(drone).inits, 1);
  EXPECT_EQ(Shooter(drone).Level(), 0);
  StepUntilReached(drone);
  EXPECT_TRUE(Kinematic(drone));
  EXPECT_EQ(Velocity(drone), engine::Vec2{});
  EXPECT_LE(DistanceTo(drone, *enemy), 3.0f);
  // At a cruise of 2 units a second a drone covers about 0.03 in a frame, so stopping on the first
  // frame inside 3.0 leaves it well above 2.9. A lower value would mean it flew on after arriving.
  EXPECT_GT(DistanceTo(drone, *enemy), 3.0f - 0.1f) << "stopped as soon as it arrived";

  StepUntilShots(drone, 1);
  const CountingShooter::Shot first = Shooter(drone).shots.front();
  EXPECT_GE(first.wallClock - spawnedAt, drone.FireInterval());
  EXPECT_EQ(first.target, enemy->HealthHandler());
  EXPECT_EQ(first.offset, drone.OffsetPos());
  // The argument selects the damage against a mothership, which these templates set one point
  // lower than that against drones.
  EXPECT_FLOAT_EQ(first.damage, drone.GetDamage(true));
  EXPECT_TRUE(drone.IsAttackingMotherShip());

  // Two shots a second, times 1.5: one every third of a second.
  const std::size_t before = Shooter(drone).shots.size();
  test.StepSeconds(3.0f);
  // 3 s at 1/3 s a shot makes 9. One either way is allowed because the window does not open
  // exactly on a shot.
  EXPECT_NEAR(static_cast<double>(Shooter(drone).shots.size() - before), 9.0, 1.0);
  const auto& shots = Shooter(drone).shots;
  for (std::size_t i = 1; i < shots.size(); ++i)
    EXPECT_GE(shots[i].wallClock - shots[i - 1].wallClock, drone.FireInterval() - 1e-6);
}

// Turns a firing drone 90 degrees away and watches it come back, to separate the aim condition
// from the fire interval: shots must stop while it is off target, though several of them would
// have been due.
TEST_F(DroneShipTest, FiresOnlyWithinFiveDegreesOfItsAimPoint) {
  DroneDefinition definition = TestDrone();
  definition.rotationSpeed = 2.0f;  // slow enough that several intervals pass while it turns back
  definition.fireRatePerSecond = DerivativeValue{4.0f, 0.0f, CalcType::Linear};
  StartBattle();
  DroneShip& drone = Spawn(Template(definition), FactionType::Player, kPlayerSpawn);
  StepUntilShots(drone, 1);

  drone.transform().SetRotation(drone.transform().rotation() + 90.0f);
  int offTargetFrames = 0;
  while (AimError(drone) > 1.0f) {
    // The angle and the shot count are both read before the step, so a shot fired during it is
    // judged by the angle the drone had when the step began.
    const float error = AimError(drone);
    const std::size_t shots = Shooter(drone).shots.size();
    test.Step();
    // Between 5 degrees and the loop's end at 1 degree a shot is allowed, so those frames are
    // neither counted nor checked.
    if (error >= 5.0f) {
      ++offTargetFrames;
      EXPECT_EQ(Shooter(drone).shots.size(), shots) << "fired " << error << " degrees off";
    }
    ASSERT_LT(offTargetFrames, 600) << "never turned back";
  }
  // Without this the test could pass on a turn shorter than one interval, when no shot was due
  // anyway. Four intervals at four shots a second are a full second of withheld fire.
  EXPECT_GT(Seconds(offTargetFrames), 4.0f * drone.FireInterval()) << "the interval passed while it turned";
  const std::size_t turnedBack = Shooter(drone).shots.size();
  test.StepSeconds(1.0f);
  EXPECT_GT(Shooter(drone).shots.size(), turnedBack);
}

// A nearer enemy drone takes over as target unless the drone is a bombarder, or has already fired
// at the mothership and may not disengage. The cases cover both exceptions, and a skirmisher that
// fired but may disengage.
TEST_F(DroneShipTest, SwitchesToNearerEnemyDronesUnlessItMayNot) {
  struct Case {
    const char* name;
    DroneTypes type;
    bool canDisengage;
    bool firedAtMothership;  // before the enemy drone shows up
    bool switches;
  };
  const Case cases[] = {
      {"a gunner switches", DroneTypes::GUNNER, false, false, true},
      {"a skirmisher that may disengage switches after firing", DroneTypes::SKIRMISH, true, true, true},
      {"a bombarder ignores it", DroneTypes::BOMBARDER, true, false, false},
      {"one that may not disengage stays after firing", DroneTypes::SKIRMISH, false, true, false},
  };
  StartBattle();
  const DroneTemplate& still = Template(StillDrone());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DroneDefinition definition = TestDrone();
    definition.droneType = c.type;
    definition.canDisengageMotherShip = c.canDisengage;
    // The offset of 1 makes OffsetPos non-zero while the ship is the target, so the zero expected
    // after a switch shows a real change.
    DroneShip& drone = Spawn(Template(definition), FactionType::Player, kPlayerSpawn, 1.0f);
    if (c.firedAtMothership) {
      StepUntilShots(drone, 1);
    } else {
      // Without a shot first, the wait only lasts until the launch is over, so the enemy drone
      // turns up while this one is still on its way to the ship.
      StepUntilPushedOut(drone);
    }
    const engine::Vec3 spawnOffset = drone.OffsetPos();
    // Placed about 0.95 away (0.9 across, 0.3 up), inside the 1.6 attack distance used against
    // drones and much nearer than the mothership.
    DroneShip& other =
        Spawn(still, FactionType::Enemy, drone.transform().position() + engine::Vec3{0.9f, 0.3f, 0.0f});
    test.Step(3);

    if (c.switches) {
      EXPECT_EQ(drone.Target(), &other.gameObject());
      EXPECT_EQ(drone.TargetHealthHandler(), other.healthHandler.get());
      EXPECT_FALSE(drone.IsTargetingMotherShip());
      EXPECT_EQ(drone.OffsetPos(), engine::Vec3{}) << "a drone is aimed at dead centre";
      EXPECT_FLOAT_EQ(drone.AttackDistanceInUse(), 1.6f);
    } else {
      EXPECT_EQ(drone.Target(), &enemy->gameObject());
      EXPECT_EQ(drone.OffsetPos(), spawnOffset);
      EXPECT_FLOAT_EQ(drone.AttackDistanceInUse(), 3.0f);
    }
    // Destroyed objects go at the end of their frame, so the step below is needed: a leftover
    // enemy drone could otherwise become the next case's target.
    engine::Destroy(drone.gameObject());
    engine::Destroy(other.gameObject());
    test.Step();
  }
}

// Covers the way back from a drone target to the mothership: the offset and attack distance set
// aside for the drone fight must return as they were at spawn, not be drawn again or stay at zero.
TEST_F(DroneShipTest, WhenItsTargetDroneIsDestroyedItFliesOnWithItsSpawnOffset) {
  StartBattle();
  DroneShip& drone =
      Spawn(Template(), FactionType::Player, kPlayerSpawn + engine::Vec3{1.0f, 0.0f, 0.0f}, 1.5f);
  StepUntilPushedOut(drone);
  const engine::Vec3 spawnOffset = drone.OffsetPos();
  // A drone target is aimed at with a zero offset, so if the spawn offset were zero too, the
  // comparison at the end could not tell whether it was restored.
  ASSERT_NE(spawnOffset, engine::Vec3{});
  DroneShip& other = Spawn(Template(StillDrone()), FactionType::Enemy,
                           drone.transform().position() + engine::Vec3{0.0f, 1.2f, 0.0f});
  test.Step(3);
  ASSERT_EQ(drone.Target(), &other.gameObject());

  Kill(other);
  // The reference turns false once the object is gone. It is taken while the destroyed drone still
  // exists, since `other` must not be used after that.
  engine::Ref<engine::GameObject> gone(other.gameObject());
  ASSERT_GT(test.StepUntil([&] { return !gone; }, 60), 0);
  // Gives the drone one tick after its target has vanished in which to choose again.
  test.Step();
  EXPECT_EQ(drone.Target(), &enemy->gameObject());
  EXPECT_TRUE(drone.IsTargetingMotherShip());
  EXPECT_EQ(drone.OffsetPos(), spawnOffset);
  EXPECT_FLOAT_EQ(drone.AttackDistanceInUse(), 3.0f);
  StepUntilReached(drone);
}

// The obstacle rays must pass over two kinds of collider: the drone's own body, which they hit at
// once when they start inside it, and the wide detection area of another drone. Neither may count
// as something in the way.
TEST_F(DroneShipTest, ADroneIsNeverItsOwnObstacleNorBlockedByDetectionAreas) {
  struct Case {
    const char* name;
    bool raysFromTheCentre;        // origins inside the body
    std::optional<float> friendX;  // a still friendly drone beside the path
  };
  const Case cases[] = {
      {"rays from outside the body", false, std::nullopt},
      {"rays from inside the body", true, std::nullopt},
      {"past a friend whose detection area covers the path", false, 1.2f},
  };
  StartBattle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DroneDefinition definition = TestDrone();
    if (c.raysFromTheCentre)
      definition.rayCaster = definition.rayCaster_left = definition.rayCaster_right = {};
    DroneShip& drone = Spawn(Template(definition), FactionType::Player, kPlayerSpawn);
    DroneShip* friendDrone = nullptr;
    // At x = 1.2 the friend's body is clear of the path, as two bodies of radius 0.22 touch only
    // within 0.44. Only its detection area reaches across.
    if (c.friendX)
      friendDrone = &Spawn(Template(StillDrone()), FactionType::Player, {*c.friendX, 2.0f, 0.0f});
    int blockedFrames = 0;
    const int frames = test.StepUntil(
        [&] {
          // Counted inside the condition so that frames are sampled during the flight. A check
          // after arrival would miss a brief block.
          blockedFrames += drone.CanMove() ? 0 : 1;
          return drone.HasReachedStoppingDist();
        },
        600);
    EXPECT_GT(frames, 0) << "never arrived";
    EXPECT_EQ(blockedFrames, 0);
    EXPECT_NEAR(drone.transform().position().x, drone.AimPoint().x, 0.05f) << "flew straight";
    engine::Destroy(drone.gameObject());
    if (friendDrone != nullptr) engine::Destroy(friendDrone->gameObject());
    test.Step();
  }
}

// The blocker stands right on the straight line to the ship, so the drone has to be blocked, move
// sideways and then take up its course again.
TEST_F(DroneShipTest, SlidesPastAFriendInItsWayAndFliesOn) {
  StartBattle();
  DroneShip& blocker = Spawn(Template(StillDrone()), FactionType::Player, {0.0f, 2.2f, 0.0f});
  DroneShip& drone = Spawn(Template(), FactionType::Player, kPlayerSpawn);
  int blockedFrames = 0;
  float widest = 0.0f;
  const int frames = test.StepUntil(
      [&] {
        blockedFrames += drone.CanMove() ? 0 : 1;
        widest = std::max(widest, std::fabs(drone.transform().position().x));
        return drone.HasReachedStoppingDist();
      },
      900);
  ASSERT_GT(frames, 0) << "never got past";
  // At least one blocked frame is required, otherwise the drone could have got by without its rays
  // ever finding the blocker.
  EXPECT_GT(blockedFrames, 0);
  EXPECT_TRUE(drone.CanMove());
  // Two bodies of radius 0.22 need 0.44 between their centres to pass. The limits leave room for a
  // small nudge to the blocker but demand that most of the way round is made by the moving drone.
  EXPECT_GT(widest, 0.3f) << "went round the blocker";
  EXPECT_NEAR(blocker.transform().position().x, 0.0f, 0.25f)
      << "at most nudged at the edge, not pushed aside";
}

// Overlapping disables keep the longer time and do not add up: 2 s and 1 s hold for 2 s in either
// order, not for 3 s or for the last hit's time. A drone already destroyed is not disabled at all.
TEST_F(DroneShipTest, DisablingHitsHoldTheDroneForTheLongestTime) {
  StartBattle();
  const DroneTemplate& still = Template(StillDrone());
  struct Case {
    const char* name;
    std::vector<float> hits;
    bool deadFirst;
    float held;
  };
  const Case cases[] = {
      {"2 s then 1 s", {2.0f, 1.0f}, false, 2.0f},
      {"1 s then 2 s", {1.0f, 2.0f}, false, 2.0f},
      {"a dead drone", {2.0f}, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DroneShip& drone = Spawn(still, FactionType::Player, {-2.0f, 1.0f, 0.0f});
    if (c.deadFirst) Kill(drone);
    // Zero damage leaves health alone, so only the third argument, the disable time in seconds,
    // has an effect. The hits land in the same frame, before the timer has run down.
    for (const float seconds : c.hits) drone.healthHandler->TakeDamage(0.0f, {}, seconds);
    EXPECT_EQ(drone.IsDisabled(), c.held > 0.0f);
    if (c.held > 0.0f) {
      EXPECT_FLOAT_EQ(drone.DisableTimer(), c.held);
      EXPECT_TRUE(Kinematic(drone));
      EXPECT_TRUE(drone.feedback_disabled->IsPlaying());
      const int frames = test.StepUntil([&] { return !drone.IsDisabled(); }, 600);
      EXPECT_NEAR(Seconds(frames), c.held, 1.5f * kFrame);
      EXPECT_FALSE(Kinematic(drone));
      EXPECT_FALSE(drone.feedback_disabled->IsPlaying());
    }
    engine::Destroy(drone.gameObject());
    test.Step();
  }
}

TEST_F(DroneShipTest, ADisabledDroneNeitherMovesNorFires) {
  StartBattle();
  DroneShip& shooter = Spawn(Template(), FactionType::Player, {-2.0f, kEnemyY - 2.6f, 0.0f});
  DroneShip& mover = Spawn(Template(), FactionType::Player, {2.0f, kPlayerSpawn.y, 0.0f});
  StepUntilShots(shooter, 1);
  // A drone at its stopping distance stands still anyway, so the mover must still be under way for
  // its standstill to prove that the disable holds it.
  ASSERT_FALSE(mover.HasReachedStoppingDist());

  for (DroneShip* drone : {&shooter, &mover}) drone->healthHandler->TakeDamage(0.0f, {}, 1.5f);
  const std::size_t shots = Shooter(shooter).shots.size();
  const engine::Vec3 at = mover.transform().position();
  // 1.4 s ends just inside the 1.5 s disable. The second wait brings the total to 2.6 s, leaving
  // 1.1 s after release to fire and move.
  test.StepSeconds(1.4f);
  EXPECT_EQ(Shooter(shooter).shots.size(), shots);
  EXPECT_EQ(mover.transform().position(), at);
  EXPECT_EQ(Velocity(mover), engine::Vec2{});

  test.StepSeconds(1.2f);
  EXPECT_GT(Shooter(shooter).shots.size(), shots) << "fires again once the time is out";
  EXPECT_GT(mover.transform().position().y, at.y) << "moves again";
}

// The launch speed grows with mass, 240 for mass 1 and 480 for mass 2, which is 4 and 8 units a
// second. Both must fall to the same cruise of 2 units a second when the half second is over.
TEST_F(DroneShipTest, PushOutGrowsTheBodyAndSlowsToCruiseSpeed) {
  StartBattle();
  for (const float mass : {1.0f, 2.0f}) {
    SCOPED_TRACE(mass);
    DroneDefinition definition = TestDrone();
    definition.mass = mass;
    DroneShip& drone = Spawn(Template(definition), FactionType::Player, kPlayerSpawn);
    const float start = 240.0f * mass;
    EXPECT_FLOAT_EQ(drone.pushOutSpeed, start);
    // ColliderRadius gives the full-grown size even now, while the radius of the collider itself
    // starts small and is checked frame by frame below.
    EXPECT_FLOAT_EQ(drone.ColliderRadius(), 0.22f);
    const auto& body = *drone.GetComponent<engine::CircleCollider2D>();
    ASSERT_TRUE(drone.IsPushingOut());
    EXPECT_NEAR(Velocity(drone).Length(), start / 60.0f, 1e-3f);

    // Each frame of the half second: the body grows by its share, the speed falls towards cruise.
    float lastSpeed = Velocity(drone).Length();
    int frame = 0;
    while (drone.IsPushingOut()) {
      test.Step();
      ++frame;
      // The spawn already accounts for one frame of growth, hence frame + 1: after the first step
      // the share is 2/60 / 0.5 = 0.067 and the radius about 0.015. The cap keeps the last frame
      // at the full 0.22.
      const float share = std::min(1.0f, static_cast<float>(frame + 1) * kFrame / 0.5f);
      EXPECT_NEAR(body.radius(), share * 0.22f, 1e-4f) << "frame " << frame;
      const float speed = Velocity(drone).Length();
      EXPECT_LE(speed, lastSpeed + 1e-4f);
      lastSpeed = speed;
      ASSERT_LT(frame, 60);
    }
    EXPECT_NEAR(Seconds(frame), 0.5f, 1.5f * kFrame);
    EXPECT_FLOAT_EQ(body.radius(), 0.22f);
    EXPECT_NEAR(Velocity(drone).Length(), 120.0f / 60.0f, 1e-3f) << "cruise: speed x 1/60 a second";
    engine::Destroy(drone.gameObject());
    test.Step();
  }
}

// Pausing the match and setting the time scale to 0 are separate ways of stopping, and each must
// freeze both movement and fire. The same two drones go through both cases, so each case also
// depends on the earlier one having resumed them.
TEST_F(DroneShipTest, StandsStillWhilePausedOrTheClockIsStopped) {
  struct Case {
    const char* name;
    std::function<void()> stop;
    std::function<void()> go;
  };
  const Case cases[] = {
      {"paused", [&] { match->PauseGame(); }, [&] { match->UnPauseGame(); }},
      // The tutorial overlay stops the clock without pausing.
      {"time scale 0", [&] { test.time().SetTimeScale(0.0f); }, [&] { test.time().SetTimeScale(1.0f); }},
  };
  StartBattle();
  DroneShip& shooter = Spawn(Template(), FactionType::Player, {-2.0f, kEnemyY - 2.6f, 0.0f});
  // Starts 2 units behind the player ship's height to have a longer way to go, since it must still
  // be flying when the second case begins.
  DroneShip& mover = Spawn(Template(), FactionType::Player, {2.0f, kPlayerY - 2.0f, 0.0f});
  StepUntilShots(shooter, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(mover.HasReachedStoppingDist());
    c.stop();
    const std::size_t shots = Shooter(shooter).shots.size();
    const engine::Vec3 at = mover.transform().position();
    test.StepSeconds(2.5f);
    EXPECT_EQ(Shooter(shooter).shots.size(), shots);
    EXPECT_EQ(mover.transform().position(), at);
    EXPECT_EQ(Velocity(mover), engine::Vec2{});

    c.go();
    // A short wait is enough for the shot because the fire interval runs on the wall clock, so
    // time spent stopped counts towards it.
    test.StepSeconds(0.2f);
    EXPECT_GT(Shooter(shooter).shots.size(), shots);
    EXPECT_GT(mover.transform().position().y, at.y);
  }
}

// Follows one drone through the build phase, the battle and the time after it, with the battle cut
// to 2 s so that it ends by timeout within the test.
TEST_F(DroneShipTest, StandsStillBeforeTheBattleAndAfterIt) {
  match->settings.battlePhaseDuration = 2.0f;
  // The build start clears the drones: this one comes after it.
  ASSERT_GT(test.StepUntil([&] { return match->CurrentPhase() == Kelvora::GameplayPhases::Build; }), 0);
  ASSERT_FALSE(match->IsBattleRunning());
  DroneShip& early = Spawn(Template(), FactionType::Player, {0.0f, kPlayerY - 2.0f, 0.0f});
  const engine::Vec3 at = early.transform().position();
  test.Step(3);
  EXPECT_EQ(early.transform().position(), at) << "no battle yet";

  StartBattle();
  test.Step(10);
  EXPECT_GT(early.transform().position().y, at.y);

  // The battle runs out of time with both hulls standing and is scored; the drones stay put.
  DroneShip& shooter = Spawn(Template(), FactionType::Player, {-2.0f, kEnemyY - 2.6f, 0.0f});
  ASSERT_GT(test.StepUntil([&] { return !match->IsBattleRunning(); }, 600), 0);
  // Shows that the battle ended on time and not through the fall of the enemy ship, which is the
  // subject of the next test.
  ASSERT_GT(enemy->HP(), 0.0f);
  const std::size_t shots = Shooter(shooter).shots.size();
  const engine::Vec3 stopped = early.transform().position();
  test.StepSeconds(1.5f);
  EXPECT_EQ(Shooter(shooter).shots.size(), shots);
  EXPECT_EQ(early.transform().position(), stopped);
}

TEST_F(DroneShipTest, StandsStillOnceAMothershipIsDown) {
  StartBattle();
  DroneShip& shooter = Spawn(Template(), FactionType::Enemy, {-2.0f, kPlayerY + 2.6f, 0.0f});
  DroneShip& mover = Spawn(Template(), FactionType::Enemy, kEnemySpawn);
  StepUntilShots(shooter, 1);
  ShipHealthHandler& hull = *player->HealthHandler();
  // One point more than the remaining health brings the hull down in a single hit. The third
  // argument is 0, so nothing is disabled.
  hull.TakeDamage(hull.CurrentHealth() + 1.0f, {}, 0.0f);
  // They see it on their next tick.
  test.Step();
  // The mover has not arrived, so only the end of the fight can explain why it stays where it is.
  ASSERT_FALSE(mover.HasReachedStoppingDist());
  const std::size_t shots = Shooter(shooter).shots.size();
  const engine::Vec3 at = mover.transform().position();
  test.StepSeconds(1.5f);
  EXPECT_EQ(Shooter(shooter).shots.size(), shots);
  EXPECT_EQ(mover.transform().position(), at);
}

// Destruction has two stages. The notice and the removal from the match's list happen within the
// killing hit, before any step, while the object itself stays until kRemovalDelay has passed.
TEST_F(DroneShipTest, IsDestroyedOnceAndGoesAfterItsDelay) {
  StartBattle();
  DroneShip& drone = Spawn(Template(), FactionType::Player, kPlayerSpawn);
  DroneShip& other = Spawn(Template(), FactionType::Player, kPlayerSpawn + engine::Vec3{2.0f, 0.0f, 0.0f});
  int notices = 0;
  const engine::Connection listening = drone.OnDroneDestroyed.Connect([&](DroneShip& destroyed) {
    EXPECT_EQ(&destroyed, &drone);
    ++notices;
  });
  test.Step();
  ASSERT_EQ(match->Drones().size(), 2u);

  Kill(drone);
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(drone.IsDestroyed());
  ASSERT_EQ(match->Drones().size(), 1u);
  EXPECT_EQ(match->Drones().front(), &other);
  engine::Ref<engine::GameObject> object(drone.gameObject());
  test.Step(3);
  // Hit again while it goes: it takes the shot, and nothing else happens.
  Kill(drone);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(match->Drones().size(), 1u);

  const int frames = test.StepUntil([&] { return !object; }, 60);
  // The three frames stepped before the second hit are added back, so the delay is measured from
  // the first. A second hit that restarted it would fail here.
  EXPECT_NEAR(Seconds(frames + 3), DroneShip::kRemovalDelay, 1.5f * kFrame);
}

TEST_F(DroneShipTest, TalentsAndShipStatsScaleHealthDamageAndSpeed) {
  struct Case {
    const char* name;
    FactionType side;
    std::vector<float> values;  // the record's TalentValues
    std::vector<int> levels;    // the record's TalentLevels
    int botMod;
    int level;
    float maxHealth;
    float damageFactor;
  };
  // The talents gain 0.05 a level from 1 at level 1; MaxHP is 40 + 8 a level, Damage 4 + 1.
  const Case cases[] = {
      {"a player's health talent below 1 counts as 1",
       FactionType::Player,
       {1.0f, 1.0f, 0.8f},
       {1, 1, 1},
       0,
       2,
       56.0f,
       1.0f},
      {"the player's own values", FactionType::Player, {1.0f, 1.25f, 1.5f}, {1, 1, 1}, 0, 1, 72.0f, 1.25f},
      {"an enemy two levels below the player: the talents' base",
       FactionType::Enemy,
       {2.0f, 2.0f, 2.0f},
       {1, 1, 1},
       -2,
       0,
       40.0f,
       1.0f},
      {"an enemy one level above a level-3 player",
       FactionType::Enemy,
       {2.0f, 2.0f, 2.0f},
       {1, 3, 3},
       1,
       0,
       46.0f,
       1.15f},
  };
  AddStat(*player, StatType::DamageMultiplier, 0.5f);
  AddStat(*player, StatType::MoveSpeedMultiplier, 0.25f);
  StartBattle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is a shared singleton. Each case sets all three fields before it spawns, as the
    // drone takes its health from them at that point.
    auto& record = Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
    record.TalentValues = c.values;
    record.TalentLevels = c.levels;
    record.CurrentBotLevelMod = c.botMod;
    const bool isPlayer = c.side == FactionType::Player;
    DroneShip& drone = Spawn(Template(), c.side, isPlayer ? kPlayerSpawn : kEnemySpawn, 0.0f, c.level);
    EXPECT_NEAR(drone.healthHandler->MaxHealth(), c.maxHealth, 1e-3f);
    EXPECT_NEAR(drone.healthHandler->CurrentHealth(), c.maxHealth, 1e-3f);
    EXPECT_EQ(drone.healthHandler->Faction(), c.side);
    // The stats were added to the player ship only, so enemy drones keep a factor of 1 and the
    // base speed of 120, while the player's get 1.5 times the damage and 120 x 1.25 = 150.
    const float ship = isPlayer ? 1.5f : 1.0f;
    EXPECT_NEAR(drone.GetDamage(false), ship * (4.0f + static_cast<float>(c.level)) * c.damageFactor, 1e-4f);
    EXPECT_NEAR(drone.GetDamage(true), ship * (3.0f + static_cast<float>(c.level)) * c.damageFactor, 1e-4f);
    EXPECT_FLOAT_EQ(drone.normalSpeed, isPlayer ? 150.0f : 120.0f);
    engine::Destroy(drone.gameObject());
    test.Step();
  }
}

class DroneWithoutMatchTest : public DroneShipTest {
 protected:
  DroneWithoutMatchTest() : DroneShipTest(false) {}
};

// Two ways of having no target: no match at all, then a running battle whose enemy ship is null.
// In both the drone must hold its place without reading through the missing pointer.
TEST_F(DroneWithoutMatchTest, WaitsWhereItWasMadeWithoutAMatchOrAnEnemyShip) {
  DroneShip& alone = Spawn(Template(), FactionType::Player, kPlayerSpawn);
  EXPECT_EQ(alone.Target(), nullptr);
  test.Step(30);
  EXPECT_EQ(alone.transform().position(), kPlayerSpawn);

  AddMatch();
  match->enemyShip = nullptr;
  StartBattle();
  const engine::Vec3 at = kPlayerSpawn + engine::Vec3{1.0f, 0.0f, 0.0f};
  DroneShip& drone = Spawn(Template(), FactionType::Player, at);
  // Two drones exist by now, but the one made before the match is not in its list.
  ASSERT_EQ(match->Drones().size(), 1u);
  EXPECT_EQ(drone.Target(), nullptr);
  test.Step(60);
  EXPECT_EQ(drone.transform().position(), at);
  EXPECT_TRUE(Shooter(drone).shots.empty());
}

}  // namespace
}  // namespace kelvora_test
