#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/ContentFiles.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneDefinition.h"
#include "game/combat/DroneFactory.h"
#include "game/combat/DroneShip.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/content/ConfigLoader.h"
#include "game/content/ContentReferences.h"
#include "game/content/CurrencyContent.h"
#include "game/content/ShipContent.h"
#include "game/content/TalentContent.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/match/GameplayManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/GameSceneLayout.h"
#include "game/scenes/ShipBuilder.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "tests/support/TestWorld.h"

namespace kelvora_test {

using Kelvora::CalcType;
using Kelvora::CurrencyType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::Drovane::DroneDefinition;
using Kelvora::Drovane::DroneTemplate;
using Kelvora::Drovane::Gameplay::DroneShip;
using Kelvora::Drovane::Gameplay::DroneShootingBehaviour;
using Kelvora::Drovane::Gameplay::DroneTypes;
using Kelvora::Drovane::Gameplay::SpaceShip;

// A shooting behaviour that fires nothing and keeps every call.
class CountingShooter : public DroneShootingBehaviour {
 public:
  struct Shot {
    const ShipHealthHandler* target;
    engine::Vec3 offset;
    float damage;
    double wallClock;
  };

  void Init(int droneLevel) override {
    DroneShootingBehaviour::Init(droneLevel);
    ++inits;
  }
  void Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) override {
    DroneShootingBehaviour::Fire(target, offsetWithTarget, damage);
    shots.push_back({target, offsetWithTarget, damage, time().realtimeSinceStartup()});
  }

  int inits = 0;
  std::vector<Shot> shots;
};

// A small fast drone: a skimmer's values with a detector and three rays that start outside its
// body.
inline DroneDefinition TestDrone(int id = 1) {
  DroneDefinition drone;
  drone.DroneID = id;
  drone.DisplayName = "Drone " + std::to_string(id);
  drone.DisplayDescription = "A test drone.";
  drone.DisplayIcon = "drone_scout";
  drone.DisplayIcon_enmy = "drone_fighter";
  drone.droneType = DroneTypes::SKIRMISH;
  drone.bodyRadius = 0.22f;
  drone.detectionRadius = 2.2f;
  drone.checkDistance = 0.6f;
  drone.rayCaster = {{0.3f, 0.0f}, 0.0f};
  drone.rayCaster_left = {{0.26f, 0.16f}, 40.0f};
  drone.rayCaster_right = {{0.26f, -0.16f}, -40.0f};
  drone.normalSpeed = 120.0f;  // 2 u/s
  drone.rotationSpeed = 8.0f;
  drone.offsetDistance = 1.0f;
  drone.pushOutSpeed = 240.0f;
  drone.pushOutDuration = 0.5f;
  drone.canDisengageMotherShip = true;
  drone.MaxDronePerFormation = 5;
  drone.DroneFormationOffset = 0.8f;
  drone.DroneFormationOffsetY = 0.7f;
  drone.fireRatePerSecond = DerivativeValue{1.0f, 0.05f, CalcType::Linear};
  drone.Damage = DerivativeValue{4.0f, 1.0f, CalcType::Linear};
  drone.DamageMothership = DerivativeValue{3.0f, 1.0f, CalcType::Linear};
  drone.MaxHP = DerivativeValue{40.0f, 8.0f, CalcType::Linear};
  drone.AttackDistance = DerivativeValue{1.6f, 0.0f, CalcType::Linear};
  drone.MotherShipAttackDistance = DerivativeValue{3.0f, 0.0f, CalcType::Linear};
  drone.rewardValue = DerivativeValue{1.0f, 0.0f, CalcType::Linear};
  return drone;
}

// The game's battlefield: both motherships of content/ships.json built as the game builds them at
// the heights of the match screen, physics with the authored layer matrix stepping once per 1/60 s
// frame, the registry with the authored settings and talents, a currency registry holding no
// coins and a match controller that is quick to reach its first battle (StartBattle).
class DroneFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr Kelvora::GameSceneLayout kLayout{};
  static constexpr float kEnemyY = kLayout.camera.WorldY(kLayout.ships.enemyY);
  static constexpr float kPlayerY = kLayout.camera.WorldY(kLayout.ships.playerY);
  // Where each side's drones appear: two units in front of its ship, towards the other.
  static constexpr engine::Vec3 kPlayerSpawn{0.0f, kPlayerY + 2.0f, 0.0f};
  static constexpr engine::Vec3 kEnemySpawn{0.0f, kEnemyY - 2.0f, 0.0f};

  explicit DroneFixture(bool withMatch = true) : test(kFrame) {
    EventController::Clear();
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    auto& record = Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
    record.TalentValues = {1.0f, 1.0f, 1.0f};
    record.TalentLevels = {1, 1, 1};
    test.time().SetFixedDeltaTime(kFrame);

    Kelvora::Content::ContentReferences references;
    const Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json", references);
    auto& physics = test.world().AddSubsystem<engine::PhysicsWorld>();
    Kelvora::Content::ApplyLayerCollisions(settings, physics);
    auto& registry = test.CreateObject("Registry").AddComponent<Kelvora::Helper::SOReferenceProvider>();
    registry.Configure(settings);
    Kelvora::Helper::SOReferenceCatalogues catalogues;
    catalogues.TalentsDB = Kelvora::Content::LoadTalents(engine::ContentRoot() / "talents.json", references);
    registry.SetCatalogues(catalogues);
    // The drones' layers are the table's, defined by the settings.
    builder = Kelvora::Drovane::MakeDroneBuilder(
        Kelvora::Drovane::DefaultDroneLook(),
        [](engine::GameObject& drone, const Kelvora::Drovane::ShooterDefinition&) -> DroneShootingBehaviour& {
          return drone.AddComponent<CountingShooter>();
        });

    Kelvora::Content::CurrencyContent currencies;
    currencies.Currencies = {{CurrencyType::CURRENCY_COIN, 0, "coin"}};
    Kelvora::Content::AddCurrencyManager(test.CreateObject("Currencies"), currencies).StartProcess(nullptr);

    const Kelvora::Content::ShipContent ships =
        Kelvora::Content::LoadShipContent(engine::ContentRoot() / "ships.json");
    enemy = &MakeShip(ships.enemy, FactionType::Enemy, kEnemyY);
    player = &MakeShip(ships.player, FactionType::Player, kPlayerY);
    if (withMatch) AddMatch();
  }
  ~DroneFixture() override {
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    EventController::Clear();
  }

  SpaceShip& MakeShip(const Kelvora::Content::ShipLayout& layout, FactionType faction, float y) {
    engine::GameObject& object =
        test.CreateObject(faction == FactionType::Player ? "Player Ship" : "Enemy Ship");
    object.transform().SetLocalPosition({0.0f, y, 0.0f});
    const auto look = faction == FactionType::Player ? Kelvora::Drovane::PlayerShipLook()
                                                     : Kelvora::Drovane::EnemyShipLook();
    SpaceShip& ship = *Kelvora::Drovane::BuildShip(object, layout, faction, look).ship;
    // The hull as the drones' detectors meet it: a trigger box over the plate, on the root that
    // holds the ship's health.
    object.SetLayer(*engine::Layers::NameToLayer("Mothership"));
    auto& hull = object.AddComponent<engine::BoxCollider2D>();
    const float margin = 2.0f * look.hullMargin * layout.cellSize;
    hull.SetSize({layout.cellSize * static_cast<float>(layout.columns) + margin,
                  layout.cellSize * static_cast<float>(layout.rows) + margin});
    hull.SetIsTrigger(true);
    return ship;
  }

  void AddMatch() {
    engine::GameObject& object = test.CreateObject("Match");
    match = &object.AddComponent<GameplayManager>();
    match->settings.startDelay = 0.05f;
    match->settings.phaseChangeDelay = 0.05f;
    match->settings.buildPhaseDuration = 0.1f;
    match->settings.battlePhaseDuration = 600.0f;
    match->playerShip = player;
    match->enemyShip = enemy;
  }

  // Steps into the first battle: the ships have gathered their modules' stats.
  void StartBattle() {
    ASSERT_GT(test.StepUntil([&] { return match->IsBattleRunning(); }, 600), 0);
  }

  // A stat module on `ship` adding `bonus` to one of its multipliers from the next battle on.
  void AddStat(SpaceShip& ship, Kelvora::Drovane::Gameplay::StatType type, float bonus) {
    using Kelvora::Drovane::Gameplay::Module_StatModifier;
    auto& module = test.CreateObject("Stat").AddComponent<Module_StatModifier>(type);
    module.StatValue = DerivativeValue{0.0f, 0.0f, CalcType::Linear};
    module.BaseValue = DerivativeValue{bonus, 0.0f, CalcType::Linear};
    module.SetMetaLevel(0);
    module.Init(ship.FactionType(), 1, 1);
    ship.RegisterModule(&module);
    module.SetShip(&ship);
  }

  // A template of `definition` whose drones carry a CountingShooter; it lives as long as the test.
  const DroneTemplate& Template(DroneDefinition definition = TestDrone()) {
    return templates.emplace_back(std::move(definition), builder);
  }

  // A drone of `from` at `position`, facing the other ship, initialised for `faction`.
  DroneShip& Spawn(const DroneTemplate& from, FactionType faction, engine::Vec3 position,
                   std::optional<float> offset = 0.0f, int level = 0) {
    const float facing = faction == FactionType::Player ? 90.0f : -90.0f;
    DroneShip& drone = from.prefab.Instantiate(test.scene(), position, facing);
    drone.Init(faction, level, offset);
    return drone;
  }

  static float Seconds(int frames) { return static_cast<float>(frames) * kFrame; }
  static CountingShooter& Shooter(const DroneShip& drone) { return *drone.GetComponent<CountingShooter>(); }
  static engine::Vec2 Velocity(const DroneShip& drone) {
    return drone.GetComponent<engine::Rigidbody2D>()->velocity();
  }
  static bool Kinematic(const DroneShip& drone) {
    return drone.GetComponent<engine::Rigidbody2D>()->isKinematic();
  }
  static float DistanceTo(const DroneShip& drone, const engine::Component& other) {
    const engine::Vec3 a = drone.transform().position();
    const engine::Vec3 b = other.transform().position();
    return std::hypot(a.x - b.x, a.y - b.y);
  }
  // Angle between the drone's nose and its aim point, in degrees.
  static float AimError(const DroneShip& drone) {
    const engine::Vec3 nose = drone.transform().right();
    const engine::Vec3 to = drone.AimPoint() - drone.transform().position();
    const float cosine = (nose.x * to.x + nose.y * to.y) / std::hypot(to.x, to.y);
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
  }
  static void Kill(const DroneShip& drone) {
    ShipHealthHandler& health = *drone.healthHandler;
    health.TakeDamage(health.CurrentHealth() + 1.0f, drone.transform().position(), 0.0f);
  }

  static std::int64_t Coins() {
    return Kelvora::Pelliq::CurrencyManager::Instance()->GetCurrencyCount(CurrencyType::CURRENCY_COIN);
  }

  // Before the world, so that every drone goes before its template.
  Kelvora::Drovane::DroneBuilder builder;
  std::deque<DroneTemplate> templates;
  TestWorld test;
  SpaceShip* player = nullptr;
  SpaceShip* enemy = nullptr;
  GameplayManager* match = nullptr;
};

}  // namespace kelvora_test
