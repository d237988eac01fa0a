#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/combat/CombatFixture.h"

namespace kelvora_test {
namespace {

using engine::Vec3;

// One straight shot along +x from (-3, 0) at 10 u/s for 1 s, past targets standing on or beside
// its path. The shot's own target is the enemy named `aimed` (or an enemy far off the path).
struct ShotCase {
  const char* name;
  struct Stand {
    FactionType side;
    Vec3 at;
  };
  std::vector<Stand> targets;
  int aimed;  // index into targets, -1: an enemy off the path
  bool onlyTarget;
  std::vector<int> hits;  // per target
};

class ProjectileTest : public CombatFixture {};

TEST_F(ProjectileTest, AShotHitsTheFirstObjectOfItsTargetsSideOnItsPathAndOnlyOne) {
  const ShotCase cases[] = {
      {"a miss flies its life out", {{FactionType::Enemy, {0.0f, 1.5f, 0.0f}}}, 0, false, {0}},
      {"the first enemy on the path is hit, not the one behind it",
       {{FactionType::Enemy, {0.0f, 0.0f, 0.0f}}, {FactionType::Enemy, {1.0f, 0.0f, 0.0f}}},
       1,
       false,
       {1, 0}},
      {"its own side is passed",
       {{FactionType::Player, {-1.0f, 0.0f, 0.0f}}, {FactionType::Enemy, {1.0f, 0.0f, 0.0f}}},
       1,
       false,
       {0, 1}},
      {"restricted to its target, it passes other enemies",
       {{FactionType::Enemy, {-1.0f, 0.0f, 0.0f}}, {FactionType::Enemy, {1.0f, 0.0f, 0.0f}}},
       1,
       true,
       {0, 1}},
      // Both are touched in the same physics step; once back in its pool the shot's other contact
      // of that step is dropped.
      {"two enemies reached in one step take one hit between them",
       {{FactionType::Enemy, {0.0f, 0.1f, 0.0f}}, {FactionType::Enemy, {0.0f, -0.1f, 0.0f}}},
       0,
       false,
       {-1, -1}},
  };
  for (const ShotCase& shotCase : cases) {
    SCOPED_TRACE(shotCase.name);
    std::vector<ShipHealthHandler*> targets;
    for (const auto& stand : shotCase.targets) targets.push_back(&Target(stand.side, stand.at));
    ShipHealthHandler& aimed = shotCase.aimed >= 0 ? *targets[static_cast<std::size_t>(shotCase.aimed)]
                                                   : Target(FactionType::Enemy, {0.0f, 5.0f, 0.0f});
    Shoot(shotCase.onlyTarget ? "seeker" : "shot", {-3.0f, 0.0f, 0.0f}, 0.0f, aimed, false, 1.0f);
    const auto* prefab = weapons->GetProjectile(shotCase.onlyTarget ? "seeker" : "shot");
    const int frames = test.StepUntil([&] { return pool().ActiveCount(*prefab) == 0; }, 120);
    ASSERT_GT(frames, 0) << "never went back to its pool";

    float total = 0.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      total += Lost(*targets[i]);
      if (shotCase.hits[i] >= 0) {
        EXPECT_EQ(Lost(*targets[i]), static_cast<float>(shotCase.hits[i])) << "target " << i;
      }
    }
    if (shotCase.hits.front() < 0) {
      EXPECT_EQ(total, 1.0f) << "one hit in all";
    }
    if (total == 0.0f) {
      EXPECT_NEAR(frames, 60, 1) << "a miss returns when its LifeTime is over";
    }
    for (ShipHealthHandler* target : targets) engine::Destroy(target->gameObject());
    engine::Destroy(aimed.gameObject());
    test.Step();
  }
}

TEST_F(ProjectileTest, AHitLeavesItsEffectWithTheHitSoundUntilTheEffectsDelayIsOver) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 0.0f, 0.0f});
  Shoot("shot", {-1.0f, 0.0f, 0.0f}, 0.0f, target, false, 4.0f);
  const auto* effect = weapons->GetHitEffect(CarrierKind::Projectile, "shot");
  ASSERT_NE(effect, nullptr);
  ASSERT_GT(test.StepUntil([&] { return Lost(target) > 0.0f; }, 60), 0);
  EXPECT_EQ(Lost(target), 4.0f) << "one hit of the shot's Damage";
  EXPECT_EQ(pool().ActiveCount(*effect), 1);
  test.Step();
  EXPECT_EQ(Playing("hit"), 1) << "the sound plays from the effect, which outlives the shot";
  test.StepSeconds(0.2f);
  EXPECT_EQ(pool().ActiveCount(*effect), 0);
  EXPECT_EQ(pool().ActiveCount(*weapons->GetProjectile("shot")), 0);
}

TEST_F(ProjectileTest, AHomingShotSteersToItsTargetAndKeepsItsLastDirectionOnceTheTargetIsGone) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {3.0f, 3.0f, 0.0f});
  // Fired away from the target: homing turns it at once.
  Projectile2D& shot = Shoot("shot", {0.0f, 0.0f, 0.0f}, 180.0f, target, true);
  test.Step(3);
  const Vec3 heading = shot.transform().position();
  EXPECT_GT(heading.x, 0.0f);
  EXPECT_NEAR(heading.x, heading.y, 1e-4f);
  EXPECT_NEAR(shot.transform().rotation(), 45.0f, 1e-3f) << "the sprite faces where it flies";

  target.transform().SetPosition({-3.0f, 3.0f, 0.0f});
  test.Step();
  const Vec3 before = shot.transform().position();
  engine::Destroy(target.gameObject());
  test.Step(10);
  const Vec3 after = shot.transform().position();
  const Vec3 direction = shot.lastMoveDir;
  const float travelled = Vec3::Distance(before, after);
  EXPECT_NEAR(travelled, 10 * 10.0f * kFrame, 1e-3f);
  // Still along the last aim, toward where the target stood.
  const Vec3 along = after - before;
  EXPECT_NEAR(along.x * direction.y - along.y * direction.x, 0.0f, 1e-4f);
  EXPECT_LT(along.x, 0.0f);
}

// Whatever is in flight goes back to its pool on the next frame once no battle is fought.
TEST_F(ProjectileTest, EveryCarrierReturnsOnceTheRoundIsDecidedOrTheMatchIsGone) {
  for (const bool matchGone : {false, true}) {
    SCOPED_TRACE(matchGone ? "the match is gone" : "a mothership fell");
    if (matchGone) {
      // A fresh battle first: the previous case decided the last one.
      ASSERT_GT(test.StepUntil([&] { return match->IsBattleRunning(); }, 600), 0);
    }
    ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 6.0f, 0.0f});
    Shoot("shot", {0.0f, 0.0f, 0.0f}, 0.0f, target, false);
    Launch({0.0f, 0.0f, 0.0f}, 0.0f, target);
    Wave({0.0f, 0.0f, 0.0f}, 0.0f, 2.0f, 1.0f, FactionType::Enemy, 1.0f, 360.0f);
    test.Step();
    ASSERT_EQ(pool().ActiveCount(*weapons->GetProjectile("shot")), 1);
    if (matchGone) {
      engine::Destroy(match->gameObject());
    } else {
      DestroyEnemyShip();
    }
    // A destroyed object goes at the end of its frame, so the match is still there for that one.
    test.Step(matchGone ? 2 : 1);
    EXPECT_EQ(pool().ActiveCount(*weapons->GetProjectile("shot")), 0);
    EXPECT_EQ(pool().ActiveCount(*weapons->GetMissile("missile")), 0) << "missiles too";
    EXPECT_EQ(pool().ActiveCount(*weapons->GetWave("ring")), 0);
    EXPECT_EQ(Lost(target), 0.0f);
    engine::Destroy(target.gameObject());
  }
}

TEST_F(ProjectileTest, NothingMovesWhileTheClockStands) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.0f, 30.0f, 0.0f});
  Projectile2D& shot = Shoot("shot", {0.0f, 0.0f, 0.0f}, 90.0f, target, true);
  Projectile_Homing& missile = Launch({2.0f, 0.0f, 0.0f}, 90.0f, target);
  PulseWave& wave = Wave({-2.0f, 0.0f, 0.0f}, 0.0f, 2.0f, 1.0f, FactionType::Enemy, 1.0f, 360.0f);
  test.Step(50);
  const Vec3 shotAt = shot.transform().position();
  const Vec3 missileAt = missile.transform().position();
  const float speed = missile.CurrentSpeed();
  const float size = wave.wave->transform().localScale().x;
  const float age = shot.Age();
  ASSERT_TRUE(missile.IsChasing());
  test.time().SetTimeScale(0.0f);
  test.Step(120);
  EXPECT_EQ(shot.transform().position(), shotAt);
  EXPECT_EQ(shot.Age(), age);
  EXPECT_EQ(missile.transform().position(), missileAt);
  EXPECT_EQ(missile.CurrentSpeed(), speed) << "a missile gains no speed in a pause";
  EXPECT_EQ(wave.wave->transform().localScale().x, size);
}

}  // namespace
}  // namespace kelvora_test
