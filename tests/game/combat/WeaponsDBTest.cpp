/*
 * Checks that the shipped weapon catalogue turns its definitions into pooled objects with the
 * right components, and that it can fill the pool and empty the battlefield again. The fixture
 * loads the layer table and the catalogue, adds physics to a test world and uses that world's
 * pool. Carriers are taken by id and compared with the definition they came from.
 */
#include "game/combat/WeaponsDB.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/storage/ContentFiles.h"
#include "game/content/ConfigLoader.h"
#include "game/content/WeaponContent.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Drovane::CarrierKind;
using Kelvora::Drovane::CarrierLook;

class WeaponsDBTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the catalogue is loaded before the layer table.
  // The carriers themselves are taken later, in the tests, when the layers can be looked up by
  // name.
  WeaponsDBTest() {
    // The layer table comes with the settings.
    Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    test.world().AddSubsystem<engine::PhysicsWorld>();
  }

  // Shared by the three kinds of carrier. An ASSERT here leaves only this helper, so the calling
  // test goes on after such a failure.
  static void ExpectCarrier(const engine::GameObject& object, const CarrierLook& look) {
    EXPECT_EQ(object.layer(), *engine::Layers::NameToLayer("Projectile"));
    const auto* collider = object.GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(collider->radius(), look.colliderRadius);
    EXPECT_EQ(object.GetComponent<engine::Rigidbody2D>(), nullptr) << "moved by its transform";
    const auto* sprite = object.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite(), look.sprite);
    EXPECT_EQ(sprite->color(), look.color);
  }

  // Declared before the catalogue because its initialiser uses it; likewise the world must come
  // before the pool that is looked up in it.
  Kelvora::Content::ContentReferences references;
  std::shared_ptr<Kelvora::Drovane::WeaponsDB> weapons =
      Kelvora::Content::LoadWeapons(engine::ContentRoot() / "weapons.json", references);
  kelvora_test::TestWorld test;
  engine::ObjectPool& pool = engine::ObjectPool::Of(test.world());
};

TEST_F(WeaponsDBTest, EachCarrierIsATriggerCircleOnTheProjectileLayerWithItsLookAndTrail) {
  for (const auto& definition : weapons->Projectiles()) {
    SCOPED_TRACE(definition.id);
    Projectile2D& shot = pool.Take(*weapons->GetProjectile(definition.id), {});
    ExpectCarrier(shot.gameObject(), definition.look);
    EXPECT_EQ(shot.Speed, definition.Speed);
    EXPECT_EQ(shot.LifeTime, definition.LifeTime);
    ASSERT_TRUE(shot.trailRenderer);
    EXPECT_EQ(shot.trailRenderer->time, definition.look.trailTime);
    EXPECT_FALSE(shot.trailRenderer->emitting) << "until it is launched";
    // Compares pointers: the shot must refer to the very effect the catalogue hands out for its
    // id, or returning effects by catalogue entry would miss it.
    EXPECT_EQ(shot.hitFX, weapons->GetHitEffect(CarrierKind::Projectile, definition.id));
  }
  for (const auto& definition : weapons->Missiles()) {
    SCOPED_TRACE(definition.id);
    Projectile_Homing& missile = pool.Take(*weapons->GetMissile(definition.id), {});
    ExpectCarrier(missile.gameObject(), definition.look);
    EXPECT_EQ(missile.CurrentSpeed(), definition.speed);
    EXPECT_EQ(missile.acceleration, definition.acceleration);
    EXPECT_TRUE(missile.trailRenderer);
    EXPECT_NE(missile.hitFX, nullptr);
  }
  for (const auto& definition : weapons->Waves()) {
    SCOPED_TRACE(definition.id);
    PulseWave& wave = pool.Take(*weapons->GetWave(definition.id), {});
    ASSERT_TRUE(wave.wave);
    // A wave keeps its collider and sprite on a separate object, which can be scaled as it grows;
    // the look is therefore checked there and not on the carrier itself.
    ExpectCarrier(*wave.wave, definition.look);
    EXPECT_EQ(wave.wave->transform().localScale().x, 0.0f) << "it grows from nothing";
    EXPECT_TRUE(wave.collisionDetector);
  }
}

TEST_F(WeaponsDBTest, ItPrewarmsEveryCarrierAndTakesBackWhateverIsInFlight) {
  weapons->PrewarmAll(pool);
  for (const auto& definition : weapons->Projectiles()) {
    EXPECT_EQ(pool.AvailableCount(*weapons->GetProjectile(definition.id)), definition.look.prewarm);
    // The hit effect is prewarmed as often as its projectile.
    EXPECT_EQ(pool.AvailableCount(*weapons->GetHitEffect(CarrierKind::Projectile, definition.id)),
              definition.look.prewarm);
  }
  for (const auto& definition : weapons->Waves())
    EXPECT_EQ(pool.AvailableCount(*weapons->GetWave(definition.id)), definition.look.prewarm);

  pool.Take(*weapons->GetProjectile("pellet"), {});
  pool.Take(*weapons->GetProjectile("bolt"), {});
  pool.Take(*weapons->GetMissile("flak"), {});
  pool.Take(*weapons->GetWave("arc"), {});
  engine::GameObject& spark = pool.Take(*weapons->GetHitEffect(CarrierKind::Missile, "flak"), {});
  // A delayed return leaves the effect active until the 0.4 s are over. No step is run, so it
  // still counts as in flight.
  pool.Return(spark, 0.4f);
  // Two projectiles, one missile, one wave and the effect waiting for its return make five.
  EXPECT_EQ(weapons->ReturnAllInFlight(pool), 5);
  EXPECT_EQ(pool.ActiveCount(*weapons->GetProjectile("pellet")), 0);
  EXPECT_EQ(pool.ActiveCount(*weapons->GetWave("arc")), 0);
  EXPECT_EQ(pool.ActiveCount(*weapons->GetHitEffect(CarrierKind::Missile, "flak")), 0);
}

}  // namespace
