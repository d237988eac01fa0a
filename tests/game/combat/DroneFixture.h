#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/ContentFiles.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneDefinition.h"
#include "game/combat/DroneFactory.h"
#include "game/combat/DroneShip.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/content/ShipContent.h"
#include "game/scenes/GameSceneLayout.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "tests/game/combat/BattleFixture.h"

namespace kelvora_test {

using Kelvora::Drovane::DroneDefinition;
using Kelvora::Drovane::DroneTemplate;
using Kelvora::Drovane::Gameplay::DroneShip;
using Kelvora::Drovane::Gameplay::DroneShootingBehaviour;
using Kelvora::Drovane::Gameplay::DroneTypes;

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

// The drones' templates, made before the battlefield so that every drone goes before its
// template.
struct CountingDrones {
  Kelvora::Drovane::DroneBuilder builder;
  std::deque<DroneTemplate> templates;
};

// The game's battlefield: both motherships of content/ships.json at the heights of the match
// screen, and (unless `withMatch` is false) a match controller that is quick to reach its first
// battle (StartBattle). Drones are made from templates whose drones carry a CountingShooter.
class DroneFixture : protected CountingDrones, public BattleFixture {
 protected:
  static constexpr Kelvora::GameSceneLayout kLayout{};
  static constexpr float kEnemyY = kLayout.camera.WorldY(kLayout.ships.enemyY);
  static constexpr float kPlayerY = kLayout.camera.WorldY(kLayout.ships.playerY);
  // Where each side's drones appear: two units in front of its ship, towards the other.
  static constexpr engine::Vec3 kPlayerSpawn{0.0f, kPlayerY + 2.0f, 0.0f};
  static constexpr engine::Vec3 kEnemySpawn{0.0f, kEnemyY - 2.0f, 0.0f};

  explicit DroneFixture(bool withMatch = true) {
    // The drones' layers are the table's, defined by the settings.
    builder = Kelvora::Drovane::MakeDroneBuilder(
        Kelvora::Drovane::DefaultDroneLook(),
        [](engine::GameObject& drone, const Kelvora::Drovane::ShooterDefinition&) -> DroneShootingBehaviour& {
          return drone.AddComponent<CountingShooter>();
        });
    const Kelvora::Content::ShipContent ships =
        Kelvora::Content::LoadShipContent(engine::ContentRoot() / "ships.json");
    enemy = &MakeShip(ships.enemy, FactionType::Enemy, {0.0f, kEnemyY, 0.0f});
    player = &MakeShip(ships.player, FactionType::Player, {0.0f, kPlayerY, 0.0f});
    if (withMatch) AddMatch();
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
};

}  // namespace kelvora_test
