#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/combat/DroneTypes.h"
#include "game/combat/ShooterDefinition.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Drovane {

// Where an avoidance ray starts, in the drone's local space, and which way it runs (degrees from
// the nose). It must start outside the drone's body and run away from it, or the drone would see
// itself in its way.
struct DroneRay {
  engine::Vec2 origin;
  float angle = 0.0f;
};

// One drone type as authored in content/drones.json: what its template is built from, and what
// the cards and upgrade screens read without making a drone.
struct DroneDefinition {
  int DroneID = 0;
  // The unit shape that produces it, where one does.
  std::optional<int> ShapeID;
  std::string DisplayName;
  std::string DisplayDescription;
  // Sprites of the atlas: the body and icon on the player's side and on the enemy's.
  std::string DisplayIcon;
  std::string DisplayIcon_enmy;
  Gameplay::DroneTypes droneType = Gameplay::DroneTypes::SKIRMISH;

  // The solid body, world units; the mass scales the push-out speed.
  float bodyRadius = 0.25f;
  float mass = 1.0f;
  // Radius of the area in which enemies are noticed; bombarders have none.
  float detectionRadius = 0.0f;
  float checkDistance = 0.5f;
  DroneRay rayCaster;
  DroneRay rayCaster_left;
  DroneRay rayCaster_right;

  // Speeds per nominal frame (see DroneShip).
  float normalSpeed = 0.0f;
  float rotationSpeed = 0.0f;
  float offsetDistance = 1.0f;
  bool pushOutOnSpawn = true;
  float pushOutSpeed = 6.0f;
  float pushOutDuration = 1.0f;
  bool canDisengageMotherShip = false;

  int MaxDronePerFormation = 5;
  float DroneFormationOffset = 2.0f;
  float DroneFormationOffsetY = 2.0f;

  // By drone level: shots per second, damage per shot against drones and motherships (rounded),
  // hit points (rounded), stopping distances against drones and motherships.
  DerivativeValue fireRatePerSecond;
  DerivativeValue Damage;
  DerivativeValue DamageMothership;
  DerivativeValue MaxHP;
  DerivativeValue AttackDistance;
  DerivativeValue MotherShipAttackDistance;

  // Paid for each enemy drone of this type destroyed, by its level (rounded).
  DerivativeValue rewardValue;
  CurrencyType rewardCurrencyType = CurrencyType::CURRENCY_COIN;

  ShooterDefinition shooter;

  // Unrounded values at a level, for display.
  float GetHP(int lvl) const { return MaxHP.GetValueByLevel(lvl, false); }
  float GetDamage(int lvl) const { return Damage.GetValueByLevel(lvl, false); }
  float GetFireRate(int lvl) const { return fireRatePerSecond.GetValueByLevel(lvl, false); }
};

}  // namespace Kelvora::Drovane
