/*
 * Checks how a ship takes its hull strength from talents and how it gathers, ticks and drops the
 * modules placed on it. Each test builds a ship in a small simulated world, hangs modules on it
 * and then drives it through global events and fixed time steps. Bonuses from modules take effect
 * when the battle phase is raised, so the tests place and configure modules first, raise the phase
 * and read the ship's totals after that. The player record and the event controller are shared
 * global state, which the fixture resets around every test.
 */
#include "game/ship/SpaceShip.h"

#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/build/grid/Cell.h"
#include "game/build/grid/GridGenerator.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/TalentsDB.h"
#include "game/save/GameDataManager.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/modules/Module_Healing.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "game/ship/modules/Module_Warden.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::GameplayPhases;
using Kelvora::ShapeChangeType;
using namespace Kelvora::Drovane::Gameplay;
using Kelvora::Pelliq::GameDataManager;

// Grids hold this template by address, so it lives at namespace scope and outlasts the grids that
// point to it.
const engine::Prefab<Cell> kCell("Cell",
                                 [](engine::GameObject& root) -> Cell& { return root.AddComponent<Cell>(); });

class SpaceShipTest : public ::testing::Test {
 protected:
  // Clears listeners and saved data before writing the record, so nothing from an earlier test
  // leaks in. The talent values must be in place before a ship is made, because the hull is scaled
  // as the ship wakes. Entry 0 is the hull talent: 1.2 turns a base of 1000 into 1200.
  SpaceShipTest() {
    EventController::Clear();
    GameDataManager::ResetInstance();
    auto& record = GameDataManager::GetInstance().PlayerData();
    record.TalentLevels = {1, 1, 1};
    record.TalentValues = {1.2f, 1.0f, 1.0f};
  }
  // The body runs before the member world is destroyed, so the globals are reset while that world
  // still exists.
  ~SpaceShipTest() override {
    GameDataManager::ResetInstance();
    EventController::Clear();
  }

  // A mothership as a scene builds one: grid and hull first, the ship wakes last.
  SpaceShip& MakeShip(FactionType faction, float baseHP = 1000.0f) {
    engine::GameObject& object =
        test.CreateObject(faction == FactionType::Player ? "PlayerShip" : "EnemyShip");
    // Kept inactive while it is assembled, so that the ship does not wake before its faction,
    // grid, health handler and hull curve are assigned. Activating earlier would initialise it
    // from unset fields.
    object.SetActive(false);
    auto& grid = object.AddComponent<GridGenerator>();
    grid.cellTemplate = &kCell;
    grid.container = &object.CreateChild("Grid");
    grid.rows = 2;
    grid.columns = 3;
    // Needs the template, container and dimensions set above; 2 rows by 3 columns gives the 6
    // cells the first test counts.
    grid.GenerateGrid();
    auto& ship = object.AddComponent<SpaceShip>();
    ship.faction = faction;
    ship.gridGenerator = &grid;
    ship.healthHandler = &object.AddComponent<ShipHealthHandler>();
    ship.MaxHP = DerivativeValue{baseHP, 0.0f, CalcType::Linear};
    ship.SetModulesContainer(&object.CreateChild("Modules"));
    object.SetActive(true);
    return ship;
  }

  // Creates a module, initialises it with the ship's faction and the given level, then registers
  // it and links it back to the ship. Extra arguments go to the module's constructor. Init has
  // already run when the caller gets the module, so a test that sets curves afterwards may have to
  // call Init or SetMetaLevel again.
  template <class Module, class... Args>
  Module& Place(SpaceShip& ship, int level, Args&&... args) {
    auto& module = test.CreateObject("Shape").AddComponent<Module>(std::forward<Args>(args)...);
    module.Init(ship.FactionType(), 1, level);
    ship.RegisterModule(&module);
    module.SetShip(&ship);
    return module;
  }

  // The payload has to be a GameplayPhases value itself, since std::any keeps the exact type.
  // Tests read the ship right after this call, without stepping the world.
  static void Raise(GameplayPhases phase) {
    EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, std::any(phase));
  }

  // A frame lasts 0.1 s, so 10 steps are one second.
  kelvora_test::TestWorld test{0.1f};
};

TEST_F(SpaceShipTest, InitStampsTheCellsAndScalesTheHullByThePlayersTalent) {
  SpaceShip& ship = MakeShip(FactionType::Player);
  // Checked first, because the faction loop would pass on an empty list without testing anything.
  ASSERT_EQ(ship.GridCells().size(), 6u);
  for (const Cell* cell : engine::Live(ship.GridCells())) EXPECT_EQ(cell->Faction(), FactionType::Player);
  EXPECT_FLOAT_EQ(ship.HealthHandler()->MaxHealth(), 1200.0f);
  EXPECT_FLOAT_EQ(ship.HP(), 1200.0f);
  EXPECT_FLOAT_EQ(ship.TickScale(), 1.0f);
  EXPECT_FLOAT_EQ(ship.DamageMultiplier(), 1.0f);
}

// The opponent's talent level is the player's level plus the bot shift, and the curve is read at
// one below it. Level 3 with shift 2 gives 5, so the factor is 1 + 0.1 x 4 = 1.4 and the hull
// 1400. Sums below 1, such as 0 - 2, still give the plain 1000.
TEST_F(SpaceShipTest, TheOpponentsHullTalentFollowsThePlayersLevelShiftedByTheBot) {
  auto talents = std::make_shared<Kelvora::Drovane::TalentsDB>();
  auto hull = std::make_shared<Kelvora::Drovane::Talent>();
  hull->Type = Kelvora::TalentType::MOTHERSHIP_HP;
  hull->Value = DerivativeValue{1.0f, 0.1f, CalcType::Linear};
  talents->Talents.push_back(hull);
  auto& registry = test.CreateObject("Registry").AddComponent<Kelvora::Helper::SOReferenceProvider>();
  Kelvora::Helper::SOReferenceCatalogues catalogues;
  catalogues.TalentsDB = talents;
  registry.SetCatalogues(catalogues);

  auto& record = GameDataManager::GetInstance().PlayerData();
  constexpr int kTop = std::numeric_limits<int>::max();
  constexpr int kBottom = std::numeric_limits<int>::min();
  const struct {
    int playerLevel, botMod;
    float expected;
  } cases[] = {{0, -2, 1000.0f},
               {1, 0, 1000.0f},
               {3, 0, 1200.0f},
               {3, 2, 1400.0f},
               // Levels from the save at the ends of the range: their sum stops there.
               {kTop, kTop, 1000.0f * hull->Value.GetValueByLevel(kTop - 1, false)},
               {kBottom, kBottom, 1000.0f}};
  // The hull is worked out as the ship wakes, so the record is written first and every case gets a
  // new ship.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerLevel << " " << c.botMod);
    record.TalentLevels[0] = c.playerLevel;
    record.CurrentBotLevelMod = c.botMod;
    EXPECT_FLOAT_EQ(MakeShip(FactionType::Enemy).HealthHandler()->MaxHealth(), c.expected);
  }
}

TEST_F(SpaceShipTest, BattleStartGathersProductionStatsAndShields) {
  SpaceShip& ship = MakeShip(FactionType::Player);
  auto& fast = Place<Module_Warden>(ship, 1);
  fast.productionMultiplier = DerivativeValue{1.0f, 0.5f, CalcType::Linear};  // 1.5 at level 1
  auto& faster = Place<Module_Warden>(ship, 1);
  faster.productionMultiplier = DerivativeValue{1.0f, 0.25f, CalcType::Linear};  // 1.25
  for (int i = 0; i < 3; ++i) {
    auto& damage = Place<Module_StatModifier>(ship, 1, StatType::DamageMultiplier);
    damage.StatValue = DerivativeValue{0.0f, 0.1f, CalcType::Linear};
    damage.BaseValue = DerivativeValue{0.0f, 0.0f, CalcType::Linear};
    // Place ran Init before these curves were set, so it is run again with them in place.
    damage.Init(FactionType::Player, 1, 1);
  }
  for (const float points : {40.0f, 60.0f}) {
    auto& shield = Place<Module_Shield>(ship, 1);
    shield.shieldValue = DerivativeValue{0.0f, 0.0f, CalcType::Linear};
    shield.BaseValue_Shield = DerivativeValue{points, 0.0f, CalcType::Linear};
    shield.SetMetaLevel(0);
  }
  // Seven modules are registered by now, but just the two wardens contribute a production
  // multiplier.
  EXPECT_EQ(ship.productionMultipliers.size(), 2u);
  // Nothing counts before the battle starts.
  EXPECT_FLOAT_EQ(ship.DamageMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(ship.HealthHandler()->CurrentShield(), 0.0f);

  Raise(GameplayPhases::Battle);
  EXPECT_TRUE(ship.IsBattlePhase());
  // Bonuses above 1 are added, not multiplied: 1 + 0.5 + 0.25 = 1.75, where a product would give
  // 1.875.
  EXPECT_FLOAT_EQ(ship.TickScale(), 1.75f);
  // Three modifiers of 0.1 add up to 1.3, not 1.1 cubed; the tolerance absorbs float rounding.
  EXPECT_NEAR(ship.DamageMultiplier(), 1.3f, 1e-6f);
  EXPECT_FLOAT_EQ(ship.FireRateMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(ship.HealthHandler()->CurrentShield(), 100.0f);

  // Whatever the last battle left of the shield, the next one starts full.
  ship.HealthHandler()->TakeDamage(70.0f, {}, 0.0f);
  Raise(GameplayPhases::Build);
  EXPECT_FALSE(ship.IsBattlePhase());
  Raise(GameplayPhases::Battle);
  EXPECT_FLOAT_EQ(ship.HealthHandler()->CurrentShield(), 100.0f);
  // A maximum of 100 after the second start shows that the shields are totalled anew, not added to
  // the previous 100.
  EXPECT_FLOAT_EQ(ship.HealthHandler()->MaxShield(), 100.0f);
}

TEST_F(SpaceShipTest, ModulesTickOnlyInBattleAtTheProductionScale) {
  SpaceShip& ship = MakeShip(FactionType::Player);
  // Well below the 1200 maximum, so the cap cannot hide any healing.
  ship.HealthHandler()->SetCurrentHealth(500.0f);
  auto& repair = Place<Module_Healing>(ship, 1);
  repair.cooldown = DerivativeValue{2.0f, 0.0f, CalcType::Linear};
  repair.healingAmount = DerivativeValue{10.0f, 0.0f, CalcType::Linear};
  repair.Init(FactionType::Player, 1, 1);
  auto& warden = Place<Module_Warden>(ship, 1);
  warden.productionMultiplier = DerivativeValue{2.0f, 0.0f, CalcType::Linear};

  // Activation alone must not make modules tick; the battle phase is needed as well.
  ship.ActivateModules();
  test.Step(20);  // 2 s of build phase: nothing ticks
  EXPECT_FLOAT_EQ(ship.HP(), 500.0f);

  Raise(GameplayPhases::Battle);
  // The warden's 2.0 gives a tick scale of 1 + (2 - 1) = 2, so 1 s counts as 2 s of cooldown and
  // heals 10 once.
  test.Step(10);  // 1 s at twice the speed completes one 2 s cycle
  EXPECT_FLOAT_EQ(ship.HP(), 510.0f);

  // Game over has to stop the healing with no phase change raised. Had the module kept ticking,
  // the next 2 s would have completed two more cycles and reached 530.
  EventController::TriggerEvent(EventID::EVENT_GAME_OVER, std::any(true));
  EXPECT_FALSE(repair.IsActive());
  test.Step(20);
  EXPECT_FLOAT_EQ(ship.HP(), 510.0f);
}

TEST_F(SpaceShipTest, ShapeChangesAreAnnouncedAndRemovalKeepsTheListsInStep) {
  SpaceShip& ship = MakeShip(FactionType::Player);
  std::vector<std::pair<BaseModule*, ShapeChangeType>> notices;
  ship.OnShapeChanged.Add(
      [&](BaseModule* module, ShapeChangeType change) { notices.emplace_back(module, change); });

  auto& warden = Place<Module_Warden>(ship, 1);
  ship.RegisterModuleLevelUp(&warden);
  ship.DeregisterModule(&warden);
  EXPECT_TRUE(ship.Modules().empty());
  EXPECT_TRUE(ship.productionMultipliers.empty());
  // Removing what is not registered changes nothing but is still announced.
  ship.DeregisterModule(&warden);
  const std::vector<std::pair<BaseModule*, ShapeChangeType>> expected{{&warden, ShapeChangeType::PLACED},
                                                                      {&warden, ShapeChangeType::UPGRADED},
                                                                      {&warden, ShapeChangeType::REMOVED},
                                                                      {&warden, ShapeChangeType::REMOVED}};
  // Compares order as well as content, so a missing, extra or misplaced notice fails.
  EXPECT_EQ(notices, expected);

  // Phase notices with anything but a phase are ignored.
  EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, std::any(2));
  // The payload above holds an int, which std::any does not convert to the phase enum, whatever
  // its number.
  EXPECT_FALSE(ship.IsBattlePhase());
}

}  // namespace
