/*
 * Checks that a healing module adds its amount to the ship's hull at the end of a cycle, and that
 * a cycle with nothing to heal is lost. The fixture links ship and hull health by hand and puts
 * meta level 2 for shape 5 on record, which Init reads for the player. The tests then hand the
 * module its ship with SetShip and drive it through TickTime.
 */
#include <gtest/gtest.h>

#include "game/save/GameDataManager.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/Module_Healing.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::Drovane::Gameplay::Module_Healing;
using Kelvora::Drovane::Gameplay::SpaceShip;
using Kelvora::Pelliq::GameDataManager;

struct ModuleHealingTest : ::testing::Test {
  ModuleHealingTest() {
    GameDataManager::ResetInstance();
    GameDataManager::GetInstance().PlayerData().ModuleMetaLevel = {{5, 2}};
    // The mothership's own start-up is not under test; its object stays asleep.
    engine::GameObject& shipObject = test.CreateObject("ship");
    shipObject.SetActive(false);
    ship = &shipObject.AddComponent<SpaceShip>();
    health = &test.CreateObject("hull").AddComponent<ShipHealthHandler>();
    // 40 of 100 leaves room for the heals of both tests, so the cap at the maximum does not blur
    // the sums.
    health->SetMaxHealth(100.0f);
    health->SetCurrentHealth(40.0f);
    ship->healthHandler = health;

    module = &test.CreateObject("shape").AddComponent<Module_Healing>();
    module->cooldown = DerivativeValue{2.0f, 0.0f, CalcType::Linear};
    module->healingAmount = DerivativeValue{5.0f, 5.0f, CalcType::Linear};
  }
  ~ModuleHealingTest() override { GameDataManager::ResetInstance(); }

  kelvora_test::TestWorld test;
  SpaceShip* ship = nullptr;
  ShipHealthHandler* health = nullptr;
  Module_Healing* module = nullptr;
};

// The amount is 5 + 5 x meta level: 15 at the recorded 2, 25 at 4. Two cycles of 2 s take the hull
// from 40 to 55 and 70.
TEST_F(ModuleHealingTest, HealsTheShipOncePerCycleByTheMetaLevelAmount) {
  module->Init(FactionType::Player, 5, 1);
  module->SetShip(ship);
  EXPECT_FLOAT_EQ(module->HealValue(), 15.0f);
  EXPECT_FLOAT_EQ(module->GetHealValue(4), 25.0f);

  module->TickTime(2.0f);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 40.0f) << "no healing outside a battle";

  module->Activate();
  module->TickTime(1.0f);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 40.0f);
  module->TickTime(1.0f);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 55.0f);
  module->TickTime(2.0f);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 70.0f);
}

// Three cycles end with no ship, with a ship whose hull is missing, and with no ship again. None
// is saved up: the fourth adds a single 10, from 5 + 5 x 1, and gives 50.
TEST_F(ModuleHealingTest, CyclesWithoutAShipOrAHullAreSpent) {
  module->SetMetaLevel(1);
  module->Init(FactionType::Enemy, 5, 1);
  EXPECT_FLOAT_EQ(module->HealValue(), 10.0f);
  module->Activate();
  module->TickTime(2.0f);  // not on a ship (yet, or any more)

  ship->healthHandler = nullptr;
  module->SetShip(ship);
  module->TickTime(2.0f);

  ship->healthHandler = health;
  module->SetShip(nullptr);
  module->TickTime(2.0f);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 40.0f);

  module->SetShip(ship);
  module->TickTime(2.0f);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 50.0f);
}

}  // namespace
