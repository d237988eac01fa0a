#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/combat/DroneDB.h"
#include "game/combat/DroneDefinition.h"
#include "game/combat/WeaponsDB.h"
#include "game/content/ContentReferences.h"

namespace Kelvora::Content {

// Upper bounds, far above the shipped drones' values (given in brackets).
// Drone types in the catalogue (5).
inline constexpr std::size_t kMaxDrones = 64;
// Speeds per nominal frame (66 to 240): 1200 is 20 units a second, the screen's height in a second.
inline constexpr float kMaxDroneSpeed = 1200.0f;
// The turning factor per second (4 to 8); a factor of a frame above 1 turns at once.
inline constexpr float kMaxDroneTurnRate = 60.0f;
// A body's radius (0.22 to 0.32) and mass (1).
inline constexpr float kMinBodyRadius = 0.05f;
inline constexpr float kMaxBodyRadius = 2.0f;
inline constexpr float kMaxDroneMass = 100.0f;
// Detection radii, ray lengths, aim offsets, attack distances and formation spacing, in world
// units (0.6 to 3.4; the battlefield is 13.5 wide).
inline constexpr float kMaxDroneReach = 20.0f;
// The spawn push-out (0.5 to 0.6 s).
inline constexpr float kMaxPushOutSeconds = 5.0f;
// Drones released in one formation (3 to 5).
inline constexpr int kMaxFormation = 50;
// Shots a second (0.4 to 1.3 up to the highest level).
inline constexpr float kMaxFireRate = 30.0f;
// An avoidance ray starts at least this far outside the body's edge.
inline constexpr float kRayMargin = 0.02f;

// Reads content/drones.json:
// {"drones": [{"id": 1, "shapeId": 20, "name": "Skimmer", "description": "...",
//   "icon": "drone_scout", "enemyIcon": "drone_scout", "type": "SKIRMISH" | "GUNNER" | "BOMBARDER",
//   "body": {"radius": 0.22, "mass": 1}, "detectionRadius": 2.2,
//   "rays": {"length": 0.6, "front": {"at": [0.3, 0], "angle": 0},
//            "left": {"at": [0.26, 0.16], "angle": 40}, "right": {"at": [0.26, -0.16], "angle": -40}},
//   "normalSpeed": 120, "rotationSpeed": 8, "offsetDistance": 1,
//   "pushOut": {"speed": 240, "duration": 0.5}, "canDisengageMotherShip": true,
//   "formation": {"max": 5, "offset": 0.8, "offsetY": 0.7},
//   "fireRatePerSecond": <curve>, "damage": <curve>, "damageMothership": <curve>, "maxHP": <curve>,
//   "attackDistance": <curve>, "motherShipAttackDistance": <curve>,
//   "reward": {"value": <curve>, "currency": "CURRENCY_COIN"},
//   "shooter": {...}}, ...]}
// Curves as ReadDerivativeValue reads them, by drone level; speeds per nominal frame (see
// DroneShip). "shapeId" is optional, as is "pushOut" (without it the drone appears at full size
// and speed); bombarders, which never change target, have no "detectionRadius" and may leave out
// "attackDistance" (the mothership's is used). The shooter is read by ReadShooter.
// Refused, naming the file and the JSON path: unknown or missing fields, ids below 0 or used twice,
// an unknown type or currency, values beyond their bounds above, rays that start inside the body
// (or within kRayMargin of its edge) or run back across it, formations of fewer than one drone,
// and at any level from 0 to `maxLevel` (MaxShapeMergeLevel): a fire rate that is not above 0,
// hit points below 1, negative damage, attack distances that are not above 0, negative rewards.
// Every id is defined as a drone in `references`; the icons are uses of sprites, the shape id a use
// of a shape and the shooter's carrier a use of a weapon.
std::vector<Drovane::DroneDefinition> LoadDroneContent(const std::filesystem::path& file, int maxLevel,
                                                       ContentReferences& references);

// Reads the file as LoadDroneContent does and makes the catalogue: drones with the game's look
// whose shooting behaviours fire carriers of `weapons`, which the catalogue keeps.
std::shared_ptr<Drovane::DroneDB> LoadDroneCatalogue(const std::filesystem::path& file, int maxLevel,
                                                     std::shared_ptr<const Drovane::WeaponsDB> weapons,
                                                     ContentReferences& references);

}  // namespace Kelvora::Content
