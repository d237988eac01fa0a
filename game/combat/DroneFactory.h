#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/render/Color.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneDefinition.h"
#include "game/combat/DroneShip.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/combat/ShooterDefinition.h"

namespace Kelvora::Drovane {

// How drones are drawn and where they sit in physics.
struct DroneLook {
  // The body's tint on each side (a drone takes its side's in Init).
  engine::Color playerTint = engine::Color::FromHex(0x3FC8E8);
  engine::Color enemyTint = engine::Color::FromHex(0xE8505B);
  // The body sprite's side, per world unit of body radius.
  float spriteScale = 2.6f;
  // Above the shapes on the grids.
  int bodyOrder = 26;
  // A short pale ribbon behind the body, as wide as the body at its head.
  float trailTime = 0.2f;
  engine::Color trailColour = engine::Color::FromHex(0xD6E6FF, 0.45f);
  int trailOrder = 25;
  // The flash of a hit and the burst of a destruction, placed from the pool and handed back after
  // fxDespawnDelay seconds.
  engine::Color hitColour = engine::Color::FromHex(0xFFF1B8);
  engine::Color destroyedColour = engine::Color::FromHex(0xFFB347);
  float fxDespawnDelay = 0.4f;
  int effectOrder = 31;
  // The body's tint while disabled.
  engine::Color disabledColour = engine::Color::FromHex(0x9FD8FF);
  float disabledFlash = 0.5f;
  // Played when a drone is destroyed.
  std::string destroyedClip = "explosion";
  // Bodies sit on the drone layer and detectors on the sensor layer; the avoidance rays see only
  // `obstacles` (drone bodies, never detectors, which would block every drone in another's area).
  int droneLayer = 0;
  int sensorLayer = 0;
  engine::LayerMask obstacles;
};

// The game's look: bodies on "Drone", detectors on "DroneSensor", rays against "Drone" (the layer
// table must be defined).
DroneLook DefaultDroneLook();

// Puts the shooting behaviour of `definition` on the drone's object.
using ShooterAdder = std::function<Gameplay::DroneShootingBehaviour&(engine::GameObject& drone,
                                                                     const ShooterDefinition& definition)>;

// The hit flash and destruction burst every drone places from the pool.
struct DroneEffects {
  explicit DroneEffects(const DroneLook& look);

  engine::Prefab<engine::GameObject> hit;
  engine::Prefab<engine::GameObject> destroyed;
};

// Fills `root` with a drone of `definition`:
// - on `root` (the drone layer): a dynamic Rigidbody2D of the definition's mass with its rotation
//   frozen, the solid CircleCollider2D body, the ShipHealthHandler (no damage numbers, `effects`
//   on hit and destruction, the destruction clip through Feedback_OnDestroy), the DroneShip with
//   every authored value, the DroneRewardHandler and the shooting behaviour from `addShooter`;
// - "Body", the sprite (the player's icon and tint until Init), and "Trail";
// - "Detector" (the sensor layer), a trigger circle of the detection radius with a
//   CollisionDetector2D, for drones that switch targets;
// - "Ray", "Ray Left", "Ray Right", the avoidance rays' origins;
// - "Feedbacks": the disabled tint and the destruction sound.
Gameplay::DroneShip& BuildDrone(engine::GameObject& root, const DroneDefinition& definition,
                                const DroneLook& look, const DroneEffects& effects,
                                const ShooterAdder& addShooter);

// A catalogue builder that builds every drone with `look`, the effects it shares among them and
// their shooting behaviours from `addShooter`.
DroneBuilder MakeDroneBuilder(DroneLook look, ShooterAdder addShooter);

}  // namespace Kelvora::Drovane
