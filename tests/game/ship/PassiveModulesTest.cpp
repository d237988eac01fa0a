/*
 * Checks modules whose worth lies in a value they report, not in what a cycle does. The shield and
 * the stat modifier build that value in two steps: the meta level gives a base, and the in-match
 * level grows from it; the warden goes by the in-match level alone. The stat modifier and the
 * warden refuse to progress, while the shield still charges. InitAt hides that player and enemy
 * get their meta level in different ways.
 */
#include <gtest/gtest.h>

#include "engine/ui/FillBar.h"
#include "game/save/GameDataManager.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "game/ship/modules/Module_Warden.h"
#include "game/ship/modules/StatType.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::Drovane::Gameplay::Module_Shield;
using Kelvora::Drovane::Gameplay::Module_StatModifier;
using Kelvora::Drovane::Gameplay::Module_Warden;
using Kelvora::Drovane::Gameplay::StatType;
using Kelvora::Pelliq::GameDataManager;

// Pins the numbers at compile time: reordering the values or putting one in front stops the build.
static_assert(static_cast<int>(StatType::DamageMultiplier) == 0);
static_assert(static_cast<int>(StatType::FireRateMultiplier) == 1);
static_assert(static_cast<int>(StatType::MoveSpeedMultiplier) == 2);

constexpr int kShapeID = 12;

struct PassiveModulesTest : ::testing::Test {
  PassiveModulesTest() { GameDataManager::ResetInstance(); }
  ~PassiveModulesTest() override { GameDataManager::ResetInstance(); }

  template <class T, class... Args>
  T& Place(Args&&... args) {
    engine::GameObject& shape = test.CreateObject("shape");
    T& module = shape.AddComponent<T>(std::forward<Args>(args)...);
    module.cooldown = DerivativeValue{2.0f, 0.0f, CalcType::Linear};
    module.progressBar = &shape.CreateChild("charge").AddComponent<engine::ui::FillBar>();
    return module;
  }

  // The player's meta level comes from the record, the enemy's is set before Init.
  template <class T>
  static void InitAt(T& module, FactionType faction, int metaLevel, int level) {
    // Both ways have to come before Init: it reads the record for a player and leaves an enemy's
    // value alone.
    if (faction == FactionType::Player) {
      GameDataManager::GetInstance().PlayerData().ModuleMetaLevel[kShapeID] = metaLevel;
    } else {
      module.SetMetaLevel(metaLevel);
    }
    module.Init(faction, kShapeID, level);
  }

  kelvora_test::TestWorld test;
};

// At meta level 2 the base is 30 + 10 x 2 = 50 and takes the place of the growth's own base of 0.
// Linear growth gives 50 + 10 x 2 = 70, exponential growth 50 x 2^3 = 400.
TEST_F(PassiveModulesTest, ShieldGrowsByLevelFromItsMetaLevelBase) {
  struct Case {
    FactionType faction;
    DerivativeValue growth;
    int level;
    float shield;
  };
  // BaseValue_Shield gives 50 at meta level 2.
  const Case cases[] = {
      {FactionType::Player, {0.0f, 10.0f, CalcType::Linear}, 2, 70.0f},
      {FactionType::Enemy, {0.0f, 10.0f, CalcType::Linear}, 2, 70.0f},
      {FactionType::Enemy, {0.0f, 2.0f, CalcType::Exponential}, 3, 400.0f},
  };
  for (const Case& c : cases) {
    Module_Shield& shield = Place<Module_Shield>();
    shield.BaseValue_Shield = DerivativeValue{30.0f, 10.0f, CalcType::Linear};
    shield.shieldValue = c.growth;
    InitAt(shield, c.faction, 2, c.level);
    EXPECT_FLOAT_EQ(shield.GetShieldValue(), c.shield);
    EXPECT_FLOAT_EQ(shield.GetShieldValue(2, c.level), c.shield);
  }

  Module_Shield& shield = Place<Module_Shield>();
  shield.BaseValue_Shield = DerivativeValue{30.0f, 10.0f, CalcType::Linear};
  shield.shieldValue = DerivativeValue{0.0f, 10.0f, CalcType::Linear};
  InitAt(shield, FactionType::Enemy, 2, 1);
  // Meta level 4 and level 3 give 70 + 30 = 100; the module itself, at 2 and 1, stays at 50 + 10 =
  // 60.
  EXPECT_FLOAT_EQ(shield.GetShieldValue(4, 3), 100.0f) << "the upgrade screens read any meta level";
  EXPECT_FLOAT_EQ(shield.GetShieldValue(), 60.0f) << "reading another meta level leaves the module's own";

  shield.Activate();
  shield.TickTime(1.0f);
  EXPECT_FLOAT_EQ(shield.progressBar->fill(), 0.5f) << "its cycle runs, to no effect";
}

TEST_F(PassiveModulesTest, StatModifierNeverCyclesAndAddsItsBonusFromTheMetaLevelBase) {
  for (const FactionType faction : {FactionType::Player, FactionType::Enemy}) {
    Module_StatModifier& stat = Place<Module_StatModifier>(StatType::FireRateMultiplier);
    stat.BaseValue = DerivativeValue{0.25f, 0.125f, CalcType::Linear};
    stat.StatValue = DerivativeValue{0.0f, 0.25f, CalcType::Linear};
    InitAt(stat, faction, 2, 3);
    EXPECT_EQ(stat.Type(), StatType::FireRateMultiplier);
    EXPECT_FLOAT_EQ(stat.GetValue(false), 1.25f);  // base 0.5 at meta level 2, + 0.25 x 3
    // With true the value is that of one level lower, 0.5 + 0.25 x 2 = 1.
    EXPECT_FLOAT_EQ(stat.GetValue(true), 1.0f);
    // Meta level first, then level: 0.25 + 0.25 x 1 = 0.5.
    EXPECT_FLOAT_EQ(stat.GetValue(0, 1), 0.5f);
    EXPECT_FALSE(stat.CanProgress());

    stat.Activate();
    // Five seconds would fill the 2 s cooldown twice over, yet ticker and bar stay at zero.
    stat.TickTime(5.0f);
    EXPECT_FLOAT_EQ(stat.Ticker(), 0.0f);
    EXPECT_FLOAT_EQ(stat.progressBar->fill(), 0.0f);
  }
}

// The value is 1 + 0.2 x level, and meta level 4 plays no part. An argument of -1 means the
// module's own level, 1 here, and so does leaving it out: after the upgrade to level 2 the result
// is 1.4.
TEST_F(PassiveModulesTest, WardenMultiplierFollowsTheInMatchLevel) {
  Module_Warden& warden = Place<Module_Warden>();
  warden.productionMultiplier = DerivativeValue{1.0f, 0.2f, CalcType::Linear};
  InitAt(warden, FactionType::Player, 4, 1);
  EXPECT_FALSE(warden.CanProgress());
  EXPECT_FLOAT_EQ(warden.GetProductionMultiplier(-1), 1.2f);
  EXPECT_FLOAT_EQ(warden.GetProductionMultiplier(3), 1.6f);
  warden.UpgradeLevel(1);
  EXPECT_FLOAT_EQ(warden.GetProductionMultiplier(), 1.4f);
}

}  // namespace
