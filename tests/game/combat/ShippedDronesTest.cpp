/*
 * Plays battles with the drones and weapons from the shipped content files, to show that those
 * values work together in the real game steps. The fixture loads the weapons first, because the
 * drone catalogue is read against them, and the tests then spawn drones by template and wait for
 * an outcome within a frame limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/combat/DroneDB.h"
#include "game/combat/WeaponsDB.h"
#include "game/content/DroneContent.h"
#include "game/content/WeaponContent.h"
#include "tests/game/combat/DroneFixture.h"

namespace kelvora_test {
namespace {

// The battlefield with the shipped drones, firing the shipped carriers.
class ShippedDronesTest : public DroneFixture {
 protected:
  ShippedDronesTest() {
    Kelvora::Content::ContentReferences references;
    std::shared_ptr<const Kelvora::Drovane::WeaponsDB> weapons =
        Kelvora::Content::LoadWeapons(engine::ContentRoot() / "weapons.json", references);
    catalogue =
        Kelvora::Content::LoadDroneCatalogue(engine::ContentRoot() / "drones.json", 5, weapons, references);
  }

  // Dereferences the lookup unchecked, so the id must be in the catalogue.
  const DroneTemplate& Shipped(int id) { return *catalogue->GetDroneByID(id); }

  std::shared_ptr<Kelvora::Drovane::DroneDB> catalogue;
};

TEST_F(ShippedDronesTest, EveryShippedDroneWearsDownTheEnemyHull) {
  StartBattle();
  ShipHealthHandler& hull = *enemy->HealthHandler();
  for (const DroneTemplate& drone : catalogue->Drones()) {
    SCOPED_TRACE(drone.definition.DisplayName);
    engine::Ref<DroneShip> made = &Spawn(drone, FactionType::Player, kPlayerSpawn, 1.0f);
    // Read afresh for each drone, since the hull keeps the damage done by the drones before it.
    const float before = hull.CurrentHealth();
    EXPECT_GT(test.StepUntil([&] { return hull.CurrentHealth() < before; }, 60 * 15), 0) << "never hit";
    EXPECT_TRUE(made->IsAttackingMotherShip());
    engine::Destroy(made->gameObject());
    test.Step();
  }
}

TEST_F(ShippedDronesTest, ASkimmerHuntsDownABreacherAndThePlayerIsPaidOnce) {
  StartBattle();
  engine::Ref<DroneShip> breacher = &Spawn(Shipped(3), FactionType::Enemy, kEnemySpawn, 0.0f);
  const DroneShip& skimmer = Spawn(Shipped(1), FactionType::Player, kPlayerSpawn, 0.0f);
  const std::int64_t before = Coins();
  // The reference turns false once the breacher is destroyed. The limit is 30 s of game time at 60
  // frames a second.
  ASSERT_GT(test.StepUntil([&] { return !breacher; }, 60 * 30), 0) << "the breacher survived";
  EXPECT_EQ(Coins() - before, 2);
  // A further second gives a repeated payment time to show up.
  test.StepSeconds(1.0f);
  EXPECT_EQ(Coins() - before, 2) << "paid once";
  EXPECT_EQ(skimmer.Target(), &enemy->gameObject()) << "back on the mothership";
}

}  // namespace
}  // namespace kelvora_test
