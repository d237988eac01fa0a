#include "game/production/Module_Test.h"

#include <gtest/gtest.h>

#include "tests/game/production/ProductionFixture.h"

namespace kelvora_test {
namespace {

class UnitModuleTest : public ProductionFixture {
 protected:
  UnitModuleTest() { AddProduction(); }
};

// On the player's side a bay allots one drone per cycle and fills its bar on the card with its
// charge.
TEST_F(UnitModuleTest, APlayerBayAllotsOnceACycleAndFillsItsBar) {
  Module_Test& bay = AddUnit(*player, 2, 10, 1.0f);
  ASSERT_NE(bay.Drone(), nullptr);
  EXPECT_EQ(bay.Drone(), Drone(2)) << "the registry's template";
  EXPECT_EQ(bay.ShipID(), 2);
  StartBattle();
  ASSERT_NE(bay.Card(), nullptr);
  EXPECT_EQ(bay.Card(), Card(2));
  // Three cycles and the last indicator's landing.
  test.StepSeconds(3.0f + content.settings.indicatorMoveDuration + 0.2f);
  EXPECT_EQ(Waiting(2), 3);
  test.Step(7);
  ASSERT_EQ(bay.Card()->Fillers().size(), 1u);
  EXPECT_GT(bay.Ticker(), 0.0f);
  EXPECT_FLOAT_EQ(bay.Card()->Fillers().front()->fill(), bay.Ticker() / bay.Cooldown());
}

// The enemy's bays cycle without effect: its drones come from waves.
TEST_F(UnitModuleTest, AnEnemyBayCyclesWithoutEffect) {
  Module_Test& bay = AddUnit(*enemy, 2, 10, 1.0f);
  StartBattle();
  test.StepSeconds(3.5f);
  EXPECT_TRUE(bay.IsActive());
  EXPECT_EQ(bay.Card(), nullptr);
  EXPECT_TRUE(producer->SpawnDatas().empty());
  EXPECT_EQ(producer->DroneCount(2), 0);
}

}  // namespace
}  // namespace kelvora_test
