#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/core/DerivativeValue.h"

namespace Kelvora::Drovane {

class WeaponsDB;

// The six ways a drone fires.
enum class ShooterKind { SingleLine, Spread, Burst, Homing, Pulse, Arc };

// A drone's shooting behaviour as authored in content/drones.json ("shooter": {...}); the fields
// a kind does not use keep their defaults.
struct ShooterDefinition {
  ShooterKind kind = ShooterKind::SingleLine;
  // The carrier it fires: a projectile (single line, spread, burst), a missile (homing) or a wave
  // (pulse, arc) of content/weapons.json.
  std::string carrier;
  int projectilesCount = 1;               // spread, burst
  float spreadShotAngle = 30.0f;          // spread, degrees
  float delay = 0.0f;                     // burst, seconds between shots
  std::vector<engine::Vec2> spawnPoints;  // homing: launch points in the drone's local space
  float growthSpeed = 0.1f;               // pulse, arc
  float maxSize = 5.0f;                   // pulse, arc
  float maxSizeMothership = 5.0f;         // pulse
  float pulseInterval = 0.5f;             // pulse
  float angle = 90.0f;                    // arc, degrees
  DerivativeValue DisableDuration;        // pulse, arc: by drone level
};

// Reads a "shooter" object; faults name the file and JSON path (engine::ContentError).
ShooterDefinition ReadShooter(const engine::JsonNode& node);

// Puts the behaviour of `definition` on `drone` (its projectile spawn point, launch points or wave
// parent as children), firing carriers of `weapons`. The carrier must exist in `weapons`.
Gameplay::DroneShootingBehaviour& AddShooter(engine::GameObject& drone, const ShooterDefinition& definition,
                                             const WeaponsDB& weapons);

}  // namespace Kelvora::Drovane
