#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/combat/WeaponDefinition.h"
#include "game/core/DerivativeValue.h"

namespace Kelvora::Drovane {

class WeaponsDB;

// The six ways a drone fires.
enum class ShooterKind { SingleLine, Spread, Burst, Homing, Pulse, Arc };

// "single", "spread", "burst", "homing", "pulse", "arc": the names content/drones.json uses.
const char* ShooterKindName(ShooterKind kind);
// What a kind fires: projectiles (single, spread, burst), missiles (homing) or waves (pulse, arc).
CarrierKind ShooterCarrierKind(ShooterKind kind);

// Bounds that keep an authored shooter workable.
inline constexpr int kMaxShotsPerFire = 12;      // projectiles of one spread or burst
inline constexpr int kMaxLaunchPoints = 8;       // of a homing shooter
inline constexpr float kMaxLaunchOffset = 5.0f;  // a launch point's distance from the drone, each axis
inline constexpr float kMaxBurstDelay = 5.0f;    // seconds
inline constexpr float kMaxWaveSeconds = 3.0f;   // a wave's life, maxSize / growthSpeed
inline constexpr float kMaxWaveSize = 20.0f;     // a wave's full scale
inline constexpr float kMinPulseInterval = 0.1f;
inline constexpr float kMaxPulseInterval = 60.0f;
inline constexpr float kMaxDisableSeconds = 10.0f;
inline constexpr int kCheckedDroneLevels = 10;  // DisableDuration is checked at levels 0 to this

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

// Reads a "shooter" object:
//   {"kind": "spread", "carrier": "pellet", "projectilesCount": 3, "spreadShotAngle": 24}
//   {"kind": "burst", "carrier": "bolt", "projectilesCount": 3, "delay": 0.12}
//   {"kind": "single", "carrier": "bolt", "spawnPoints": [[0.3, 0]]}
//   {"kind": "homing", "carrier": "missile", "spawnPoints": [[0.1, 0.25], [0.1, -0.25]]}
//   {"kind": "pulse", "carrier": "ring", "growthSpeed": 6, "maxSize": 2.4, "maxSizeMothership": 3,
//    "pulseInterval": 1.2, "DisableDuration": {"BaseValue": 0.8, "CommonDiff": 0.1, "calcType": "Linear"}}
//   {"kind": "arc", "carrier": "arc", "growthSpeed": 5, "maxSize": 2, "angle": 90, "DisableDuration": {...}}
// The fields of its kind are optional (their defaults above) but growthSpeed and maxSize of a
// wave; a projectile shooter's one spawn point is where its shots leave. Refused: an unknown kind,
// a field its kind does not read (misspelt or of another kind), an empty carrier, counts below 0 or above
// kMaxShotsPerFire, a spread of more than 360 degrees, negative or long burst delays, a homing shooter
// without launch points (or with too many, or too far out), spawn points on a wave shooter, waves that do not
// grow or outlive kMaxWaveSeconds, pulse intervals outside kMinPulseInterval..kMaxPulseInterval, cone angles
// outside 0..360 and disable times outside 0..kMaxDisableSeconds. Faults name the file and JSON
// path (engine::ContentError). Whether the carrier exists is the content reference check's part.
ShooterDefinition ReadShooter(const engine::JsonNode& node);

// Puts the behaviour of `definition` on `drone` (its projectile spawn point, launch points or wave
// parent as children), firing carriers of `weapons`, with the carrier's fire sound as its
// OnFireFeedback. The carrier must exist in `weapons`: a missing one is logged as an error and the
// behaviour fires nothing.
Gameplay::DroneShootingBehaviour& AddShooter(engine::GameObject& drone, const ShooterDefinition& definition,
                                             const WeaponsDB& weapons);

}  // namespace Kelvora::Drovane
