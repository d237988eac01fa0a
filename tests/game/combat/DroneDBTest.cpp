/*
 * Covers the drone catalogue from lookup to the finished drone. Definitions from TestDrone pass
 * through the fixture's builder into a DroneDB or a lone DroneTemplate, whose prefab then makes
 * the drones. Some tests instantiate that prefab directly and see what the template alone sets;
 * others go through Spawn, which also runs Init for a side and level, and start a battle first.
 */
#include "game/combat/DroneDB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/CollisionDetector2D.h"
#include "game/combat/DroneRewardHandler.h"
#include "tests/game/combat/DroneFixture.h"

namespace kelvora_test {
namespace {

using Kelvora::Drovane::DroneDB;

using DroneDBTest = DroneFixture;

TEST_F(DroneDBTest, FindsTheFirstDroneOfAnIdAndLogsAMissingOne) {
  // Id 3 appears twice under different names, so the name found tells which entry won. The
  // duplicate stays in the list; the lookup just never reaches it.
  std::vector<DroneDefinition> definitions{TestDrone(3), TestDrone(5), TestDrone(3)};
  definitions[0].DisplayName = "first";
  definitions[2].DisplayName = "second";
  const DroneDB catalogue(definitions, builder);
  ASSERT_EQ(catalogue.Drones().size(), 3u);
  EXPECT_EQ(catalogue.Drones()[2].definition.DisplayName, "second") << "in authored order";

  struct Case {
    int id;
    const char* found;  // its name; null: none
  };
  // The expected log text names id 4 outright, so another missing id added here would need its own
  // message.
  const Case cases[] = {{5, "Drone 5"}, {3, "first"}, {4, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new capture for each case keeps the error logged for one id out of the count for the next.
    engine::LogCapture log;
    const DroneTemplate* drone = catalogue.GetDroneByID(c.id);
    if (c.found == nullptr) {
      EXPECT_EQ(drone, nullptr);
      EXPECT_EQ(log.Count(engine::LogLevel::Error, "Drone with ID 4 not found in DroneDB."), 1);
    } else {
      ASSERT_NE(drone, nullptr);
      EXPECT_EQ(drone->definition.DisplayName, c.found);
      EXPECT_EQ(drone->DroneID(), c.id);
      EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
    }
  }
}

TEST_F(DroneDBTest, TheCurvesAreReadFromTheTemplateWithoutADrone) {
  // Counted before the catalogue exists, so an object made while building it would show up as well
  // as one made by reading the curves.
  const std::size_t objects = test.scene().rootCount();
  const DroneDB catalogue({TestDrone(1)}, builder);
  const DroneDefinition& drone = catalogue.Drones().front().definition;
  // Linear curves give base + step * level: at level 2, 40 + 8 * 2 = 56 health, 4 + 1 * 2 = 6
  // damage and 1 + 0.05 * 2 = 1.1 shots a second.
  EXPECT_FLOAT_EQ(drone.GetHP(2), 56.0f);
  EXPECT_FLOAT_EQ(drone.GetDamage(2), 6.0f);
  EXPECT_FLOAT_EQ(drone.GetFireRate(2), 1.1f);
  EXPECT_EQ(test.scene().rootCount(), objects) << "no drone was made";
}

TEST_F(DroneDBTest, ATemplateCopiesTheAuthoredDroneOntoItsBodyAndSensors) {
  DroneDefinition definition = TestDrone(7);
  definition.mass = 1.5f;
  definition.ShapeID = 31;
  const DroneDB catalogue({definition}, builder);
  const DroneTemplate& from = catalogue.Drones().front();
  // Init is not called, so the checks below see the drone just as its template leaves it.
  DroneShip& drone = from.prefab.Instantiate(test.scene(), kPlayerSpawn, 90.0f);

  EXPECT_EQ(drone.gameObject().layer(), *engine::Layers::NameToLayer("Drone"));
  EXPECT_EQ(drone.DroneID(), 7);
  EXPECT_EQ(drone.ShapeID, 31);
  EXPECT_EQ(drone.DisplayName(), "Drone 7");
  EXPECT_EQ(drone.MaxDronePerFormation(), 5);
  EXPECT_FLOAT_EQ(drone.DroneFormationOffset(), 0.8f);
  EXPECT_FLOAT_EQ(drone.DroneFormationOffsetY(), 0.7f);
  // The mask holds one bit, at the index of the Drone layer, rather than the index itself.
  EXPECT_EQ(drone.obstacleLayer.value, 1u << *engine::Layers::NameToLayer("Drone"));
  EXPECT_EQ(drone.MotherShipAttackDistance, definition.MotherShipAttackDistance);

  const auto& body = *drone.GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(body.bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_TRUE(body.freezeRotation());
  EXPECT_FLOAT_EQ(body.mass(), 1.5f);
  // The authored push-out speed is scaled by the body's mass: 240 * 1.5 = 360. A mass of 1 would
  // hide the factor.
  EXPECT_FLOAT_EQ(drone.pushOutSpeed, 240.0f * 1.5f);
  const auto& collider = *drone.GetComponent<engine::CircleCollider2D>();
  EXPECT_FALSE(collider.isTrigger());
  EXPECT_FLOAT_EQ(drone.ColliderRadius(), 0.22f);
  EXPECT_FALSE(collider.enabled()) << "it appears with its push-out";

  const Kelvora::Drovane::Gameplay::CollisionDetector2D* detector = drone.enemyDetector.get();
  ASSERT_NE(detector, nullptr);
  EXPECT_EQ(detector->gameObject().layer(), *engine::Layers::NameToLayer("DroneSensor"));
  const auto& area = *detector->GetComponent<engine::CircleCollider2D>();
  EXPECT_TRUE(area.isTrigger());
  EXPECT_FLOAT_EQ(area.radius(), 2.2f);

  ASSERT_TRUE(drone.rayCaster && drone.rayCaster_left && drone.rayCaster_right);
  // Ray poses are compared in local space, so the 90 degree turn given to the drone does not enter
  // into them.
  EXPECT_EQ(drone.rayCaster_left->transform().localPosition(), engine::Vec3(0.26f, 0.16f, 0.0f));
  EXPECT_FLOAT_EQ(drone.rayCaster_left->transform().localRotation(), 40.0f);

  const ShipHealthHandler& health = *drone.healthHandler;
  EXPECT_FALSE(health.showFloatingDmg);
  EXPECT_NE(health.fx_onHit, nullptr);
  EXPECT_NE(health.fx_onDestroy, nullptr);
  EXPECT_LT(health.fxDespawnDelay, 1.0f);
  const auto& reward = *drone.GetComponent<Kelvora::Drovane::Gameplay::DroneRewardHandler>();
  EXPECT_EQ(reward.rewardValue, definition.rewardValue);
  EXPECT_EQ(reward.rewardCurrencyType, CurrencyType::CURRENCY_COIN);

  // Only the type differs in kind from the drone above: the detection radius is still 2.2, so it
  // is the type that leaves the detector out.
  DroneDefinition bombarder = TestDrone(8);
  bombarder.droneType = DroneTypes::BOMBARDER;
  const DroneDB bombarders({bombarder}, builder);
  EXPECT_FALSE(bombarders.Drones().front().prefab.Instantiate(test.scene()).enemyDetector)
      << "a bombarder never changes target";
}

TEST_F(DroneDBTest, EachSideSeesItsOwnIconAndTint) {
  StartBattle();
  const Kelvora::Drovane::DroneLook look = Kelvora::Drovane::DefaultDroneLook();
  // Both sides share one template, so the icon and tint must be chosen when Spawn initialises the
  // drone for its side.
  const DroneTemplate& from = Template();
  for (const FactionType side : {FactionType::Player, FactionType::Enemy}) {
    SCOPED_TRACE(static_cast<int>(side));
    const bool isPlayer = side == FactionType::Player;
    const DroneShip& drone = Spawn(from, side, isPlayer ? kPlayerSpawn : kEnemySpawn);
    const engine::SpriteRenderer& sprite = *drone.droneSprite;
    EXPECT_EQ(sprite.sprite(), isPlayer ? "drone_scout" : "drone_fighter");
    EXPECT_EQ(sprite.color(), isPlayer ? look.playerTint : look.enemyTint);
  }
}

TEST_F(DroneDBTest, HitsFlashAndADestructionBurstsAndSounds) {
  StartBattle();
  DroneShip& drone = Spawn(Template(), FactionType::Enemy, kEnemySpawn);
  ShipHealthHandler& health = *drone.healthHandler;
  engine::ObjectPool& pool = engine::ObjectPool::Of(test.world());
  // One point is far below the 40 that the health curve gives at level 0, so the drone survives
  // and only the hit effect is due.
  health.TakeDamage(1.0f, drone.transform().position(), 0.0f);
  EXPECT_EQ(pool.ActiveCount(*health.fx_onHit), 1);
  test.StepSeconds(health.fxDespawnDelay + 0.05f);
  EXPECT_EQ(pool.ActiveCount(*health.fx_onHit), 0) << "handed back";

  Kill(drone);
  // Read before any frame passes: the burst must be taken from the pool by the lethal hit itself.
  EXPECT_EQ(pool.ActiveCount(*health.fx_onDestroy), 1);
  test.Step(2);
  const std::vector<engine::AudioVoice> voices = audio->PlayingVoices();
  // Exactly one voice also means that the earlier, survivable hit has left no sound playing.
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices.front().clip->name, "explosion");
}

}  // namespace
}  // namespace kelvora_test
