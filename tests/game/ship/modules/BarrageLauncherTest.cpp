#include "game/combat/Module_BarrageLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/storage/ContentFiles.h"
#include "game/build/Shape.h"
#include "game/build/ShapeDefinition.h"
#include "game/build/ShapeFactory.h"
#include "game/content/ContentReferences.h"
#include "game/content/TalentContent.h"
#include "game/core/SOReferenceProvider.h"
#include "game/save/GameDataManager.h"
#include "tests/game/combat/CombatFixture.h"

namespace kelvora_test {
namespace {

using engine::Vec3;
using Kelvora::Drovane::Gameplay::BarrageModuleValues;
using Kelvora::Drovane::Gameplay::Module_BarrageLauncher;

constexpr int kShapeID = 23;
constexpr int kMetaLevel = 2;
// The damage curve's value at kMetaLevel: 10 + 2 x 2.
constexpr float kDamage = 14.0f;

// Launchers built by the game's shape builder, in the first battle of a match between the two
// small ships at (0, -8) and (0, 8), firing the test carriers of the registry's weapon catalogue.
class BarrageLauncherTest : public CombatFixture {
 protected:
  BarrageLauncherTest() {
    Kelvora::Content::ContentReferences references;
    Kelvora::Helper::SOReferenceCatalogues catalogues;
    catalogues.TalentsDB = Kelvora::Content::LoadTalents(engine::ContentRoot() / "talents.json", references);
    catalogues.WeaponsDB = weapons;
    Kelvora::Helper::SOReferenceProvider::Instance()->SetCatalogues(catalogues);
    Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().ModuleMetaLevel[kShapeID] = kMetaLevel;
  }

  // A placed launcher of `side` with `count` missiles and a reach of `range` at `at`, at meta
  // level kMetaLevel; not yet active.
  Module_BarrageLauncher& Launcher(Vec3 at, int count, float range = 3.0f,
                                   FactionType side = FactionType::Player) {
    Kelvora::Drovane::ShapeDefinition shape;
    shape.ShapeID = kShapeID;
    shape.DisplayName = "Flak Rack";
    shape.squares = {{0, 0}, {0, 1}};
    shape.glyph = "glyph_barrage";
    shape.module.cooldown = {5.0f, 0.0f, CalcType::Linear};
    shape.module.values = Kelvora::Drovane::Gameplay::MakeModuleValues(
        BarrageModuleValues{count, {10.0f, 2.0f, CalcType::Linear}, range, "missile"});
    const auto look = Kelvora::Drovane::DefaultShapeLook();
    prefabs.push_back(std::make_unique<engine::Prefab<::Shape>>(
        "Flak Rack", [shape, look](engine::GameObject& root) -> ::Shape& {
          return Kelvora::Drovane::BuildShape(root, shape, look);
        }));
    ::Shape& built = prefabs.back()->Instantiate(test.scene(), at);
    auto& module = dynamic_cast<Module_BarrageLauncher&>(*built.Module());
    // The player's meta level is the record's; the opponent's is set before Init.
    if (side != FactionType::Player) module.SetMetaLevel(kMetaLevel);
    module.Init(side, kShapeID, 1);
    return module;
  }

  // Completes the launcher's cycle and returns the target of the missile at each launch point,
  // null where none left; fails unless exactly the missiles found were fired. A missile starts its
  // drift as it is launched, so it is found a frame's drift along its nose from its point.
  std::vector<const ShipHealthHandler*> Volley(Module_BarrageLauncher& module) {
    module.TickTime(module.Cooldown());
    const std::vector<Projectile_Homing*> missiles = Active<Projectile_Homing>();
    std::vector<const ShipHealthHandler*> targets;
    std::size_t found = 0;
    for (const auto& point : module.rocketLaunchPoints) {
      const Projectile_Homing* at = nullptr;
      for (const Projectile_Homing* missile : missiles) {
        if (Vec3::Distance(missile->transform().position(), point->transform().position()) < 0.1f)
          at = missile;
      }
      if (at != nullptr) {
        ++found;
        EXPECT_FLOAT_EQ(at->transform().rotation(), module.Faction() == FactionType::Enemy ? -90.0f : 90.0f)
            << "missiles leave nose first toward the other side";
        EXPECT_FLOAT_EQ(at->Damage, kDamage);
      }
      targets.push_back(at != nullptr ? at->Target() : nullptr);
    }
    EXPECT_EQ(found, missiles.size());
    return targets;
  }

  // Lets the missiles in flight hit or run out.
  void LetMissilesLand() {
    ASSERT_GT(test.StepUntil([&] { return pool().ActiveCount(*weapons->GetMissile("missile")) == 0; }, 300),
              0);
  }

  std::vector<std::unique_ptr<engine::Prefab<::Shape>>> prefabs;
};

// Targets come in one a frame, in the order listed; `dead` ones die before the cycle completes.
// Each case has a launcher of its own, far from the others.
TEST_F(BarrageLauncherTest, VolleysGoRoundRobinOverTheLiveTargetsInTheOrderTheyCame) {
  struct Case {
    const char* name;
    int count;
    std::vector<Vec3> targets;  // offsets from the launcher, all within its reach
    std::vector<int> dead;
    std::vector<int> expected;  // target per launch point; -1: no missile
  };
  const Vec3 left{-2.0f, 1.5f, 0.0f};
  const Vec3 right{2.0f, 1.5f, 0.0f};
  const Case cases[] = {
      {"two targets", 4, {left, right}, {}, {0, 1, 0, 1}},
      {"one target", 4, {left}, {}, {0, 0, 0, 0}},
      {"the first died", 4, {left, right}, {0}, {1, 1, 1, 1}},
      {"the only one died", 3, {left}, {0}, {-1, -1, -1}},
      {"nobody came", 3, {}, {}, {-1, -1, -1}},
      {"three for two", 3, {right, left}, {}, {0, 1, 0}},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 40.0f;
    const Vec3 at{x, 0.0f, 0.0f};
    Module_BarrageLauncher& module = Launcher(at, c.count);
    ASSERT_EQ(module.rocketLaunchPoints.size(), static_cast<std::size_t>(c.count));
    // Made out of reach in the opposite order, so that the order of coming is what counts.
    std::vector<ShipHealthHandler*> targets(c.targets.size());
    for (std::size_t i = c.targets.size(); i-- > 0;)
      targets[i] = &Target(FactionType::Enemy, at + Vec3{0.0f, -30.0f - static_cast<float>(i), 0.0f});
    ShipHealthHandler& ownSide = Target(FactionType::Player, at + Vec3{0.0f, 0.5f, 0.0f});
    test.Step(2);
    module.Activate();
    for (std::size_t i = 0; i < targets.size(); ++i) {
      targets[i]->transform().SetPosition(at + c.targets[i]);
      test.Step(1);
    }
    ASSERT_EQ(module.TargetsInRange().size(), targets.size()) << "its own side is never a target";
    for (const int i : c.dead) targets[static_cast<std::size_t>(i)]->TakeDamage(5000.0f, {}, 0.0f);

    std::vector<int> fired;
    for (const ShipHealthHandler* target : Volley(module)) {
      int index = -1;
      for (std::size_t i = 0; i < targets.size(); ++i)
        index = targets[i] == target ? static_cast<int>(i) : index;
      fired.push_back(index);
    }
    EXPECT_EQ(fired, c.expected);

    // Each missile carries the damage of the launcher's meta level to its target.
    LetMissilesLand();
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (std::find(c.dead.begin(), c.dead.end(), static_cast<int>(i)) != c.dead.end()) continue;
      const auto hits = std::count(c.expected.begin(), c.expected.end(), static_cast<int>(i));
      EXPECT_FLOAT_EQ(Lost(*targets[i]), static_cast<float>(hits) * kDamage) << "target " << i;
    }
    EXPECT_EQ(Lost(ownSide), 0.0f);
  }
}

// A mothership never moves, so its overlap with the reach began long before the battle: it is a
// target from the battle's start, ahead of whatever comes in later. Either side's launcher fires
// at the other side.
TEST_F(BarrageLauncherTest, WhatStandsInReachWhenTheBattleBeginsIsTargetedFirst) {
  struct Case {
    FactionType side;
    float y;  // 4 units from the other side's centre, 2.2 from its hull, far from its own
  };
  const Case cases[] = {{FactionType::Player, 4.0f}, {FactionType::Enemy, -4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side == FactionType::Player ? "player" : "enemy");
    const bool playerSide = c.side == FactionType::Player;
    Module_BarrageLauncher& module = Launcher({0.0f, c.y, 0.0f}, 3, 3.0f, c.side);
    ShipHealthHandler& hull = *(playerSide ? enemy : player)->HealthHandler();
    ShipHealthHandler& own = *(playerSide ? player : enemy)->HealthHandler();
    ShipHealthHandler& drone =
        Target(playerSide ? FactionType::Enemy : FactionType::Player, {2.0f, -20.0f, 0.0f});
    test.Step(3);
    module.Activate();
    drone.transform().SetPosition({2.0f, c.y + (playerSide ? 1.0f : -1.0f), 0.0f});
    test.Step(1);
    const std::vector<const ShipHealthHandler*> fired = Volley(module);
    EXPECT_EQ(fired, (std::vector<const ShipHealthHandler*>{&hull, &drone, &hull}));
    // The earlier case's volley hit this side's hull already.
    const float hullBefore = Lost(hull);
    const float ownBefore = Lost(own);
    LetMissilesLand();
    EXPECT_FLOAT_EQ(Lost(hull) - hullBefore, 2.0f * kDamage);
    EXPECT_FLOAT_EQ(Lost(drone), kDamage);
    EXPECT_FLOAT_EQ(Lost(own), ownBefore);
  }
}

// Targets are gathered only while the launcher is active, and each battle starts its list anew.
TEST_F(BarrageLauncherTest, ActivateForgetsTheTargetsOfEarlierBattles) {
  Module_BarrageLauncher& module = Launcher({0.0f, 0.0f, 0.0f}, 2);
  ShipHealthHandler& drone = Target(FactionType::Enemy, {0.0f, -30.0f, 0.0f});
  test.Step(2);

  // Came and went while the launcher stood idle.
  drone.transform().SetPosition({1.0f, 1.0f, 0.0f});
  test.Step(1);
  drone.transform().SetPosition({0.0f, -30.0f, 0.0f});
  test.Step(1);
  module.Activate();
  EXPECT_TRUE(module.TargetsInRange().empty());

  drone.transform().SetPosition({1.0f, 1.0f, 0.0f});
  test.Step(1);
  ASSERT_EQ(module.TargetsInRange().size(), 1u);
  // It leaves the reach and stays a target for the rest of the battle.
  drone.transform().SetPosition({0.0f, -30.0f, 0.0f});
  test.Step(1);
  EXPECT_EQ(Volley(module), (std::vector<const ShipHealthHandler*>{&drone, &drone}));
  LetMissilesLand();

  module.Deactivate();
  module.Activate();
  EXPECT_TRUE(module.TargetsInRange().empty());
  EXPECT_EQ(Volley(module), (std::vector<const ShipHealthHandler*>{nullptr, nullptr})) << "nothing fired";
}

// The ship ticks its modules until the build phase begins; a decided battle fires no volley.
TEST_F(BarrageLauncherTest, ADecidedBattleFiresNothing) {
  Module_BarrageLauncher& module = Launcher({0.0f, 0.0f, 0.0f}, 2);
  ShipHealthHandler& drone = Target(FactionType::Enemy, {1.0f, 1.0f, 0.0f});
  test.Step(2);
  module.Activate();
  ASSERT_EQ(module.TargetsInRange().size(), 1u);
  DestroyEnemyShip();
  ASSERT_FALSE(match->IsBattleRunning());
  EXPECT_EQ(Volley(module), (std::vector<const ShipHealthHandler*>{nullptr, nullptr}));
  EXPECT_EQ(Lost(drone), 0.0f);
}

}  // namespace
}  // namespace kelvora_test
