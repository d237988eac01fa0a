#pragma once

#include <filesystem>
#include <memory>

#include "engine/storage/JsonReader.h"
#include "game/combat/WeaponDefinition.h"
#include "game/combat/WeaponsDB.h"
#include "game/content/ContentReferences.h"

namespace Kelvora::Content {

// Bounds of the carriers. A carrier moves by its transform and is tested against targets once a
// physics step (1/60 s), on positions only: at kMaxCarrierSpeed it covers 0.5 units a step, less
// than the width of a drone and a carrier together, so it cannot pass through one unseen.
inline constexpr float kMaxCarrierSpeed = 30.0f;
inline constexpr float kMaxCarrierLife = 10.0f;    // seconds of flight or chase
inline constexpr float kMaxCarrierSize = 10.0f;    // sprite width and collider radius
inline constexpr float kMaxCarrierSeconds = 5.0f;  // drift, delays, trails, hit effects
inline constexpr float kMaxTurnRate = 100.0f;      // a missile's rotationSpeed
inline constexpr int kMaxHitSparks = 32;
inline constexpr int kMaxPrewarm = 256;

// Reads content/weapons.json:
// {"projectiles": [{"id": "pellet", <look>, "Speed": 9, "LifeTime": 1.2, "OnlyDamageTarget": false}],
//  "missiles": [{"id": "missile", <look>, "pushoutDuration": 0.25, "pushoutSpeed": 2,
//                "delayAfterPushout": 0.1, "lifeTime": 2.5, "speed": 3, "acceleration": 0.08,
//                "rotationSpeed": 8, "onlyDamageTarget": false}],
//  "waves": [{"id": "ring", <look>}]}
// with <look>: "sprite", "color" ("#RRGGBB"), "size" (sprite width), "radius" (trigger circle; a
// wave's at scale 1) and, optionally, "order" (25), "trail": {"time", "width"}, "fireSound",
// "hitSound" (clip names of the game's sounds), "hitBurst": {"duration", "radius", "sparks"},
// "fxDespawnDelay" (0.3; at least as long as the burst and the hit sound) and "prewarm" (0).
// Refused: ids empty or used twice in the file, numbers beyond their bounds above (a missile is
// held to kMaxCarrierSpeed at the end of its chase as well), unknown clips. Defines every carrier
// in `references` as a weapon ("<kind>:<id>") and its sprite as a use. Faults throw ContentError
// naming the file and the JSON path.
std::shared_ptr<Drovane::WeaponsDB> LoadWeapons(const std::filesystem::path& file,
                                                ContentReferences& references);

// A use of the carrier `where` names (a shooter's "carrier", a barrage's missile), which must be a
// carrier of `kind`.
void UseCarrier(ContentReferences& references, Drovane::CarrierKind kind, const engine::JsonNode& where);

}  // namespace Kelvora::Content
