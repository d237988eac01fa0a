#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "game/core/SharedTypes.h"

class ShipHealthHandler;

namespace engine {
class FeedbackPlayer;
class GameObject;
class World;
}  // namespace engine

namespace Kelvora::Drovane::Gameplay {

// The frame the authored per-frame numbers (a missile's acceleration) are tuned for: a change
// of x a nominal frame is applied as x * (dt / kNominalFrame), the same at any frame rate and
// nothing while the clock stands.
inline constexpr float kNominalFrame = 1.0f / 60.0f;

// Whether a battle is being fought: a match runs, its battle is on and both motherships stand.
// Carriers in flight go back to their pools as soon as it is not.
bool BattleInProgress();

// The health handler on the object of `other` when it fights for `faction`, else null. The
// handler's health is not looked at: a dying drone still absorbs what hits it.
ShipHealthHandler* HitTarget(const engine::Collider2D& other, FactionType faction);

// A carrier's hit on `other`: when `other` holds a health handler of `faction` (and, with
// `onlyTarget`, is the object `target`), `carrier` goes back to its pool first, so the physics
// drops its other contacts of the step and it hits one target only, whatever the hit sets off;
// then the handler takes `damage` where the carrier was and `hitEffect` is placed there. Nothing
// happens otherwise.
void HitAndReturn(engine::GameObject& carrier, const engine::Collider2D& other, FactionType faction,
                  bool onlyTarget, const engine::GameObject* target, float damage,
                  const engine::Prefab<engine::GameObject>* hitEffect, float despawnDelay);

// A pooled copy of `effect` at `position`, handed back after `despawnDelay` seconds; nothing
// without an effect.
void PlaceHitEffect(engine::World& world, const engine::Prefab<engine::GameObject>* effect,
                    engine::Vec3 position, float despawnDelay);

// A child of `host` that plays the clip `clip` of the world's sounds through a feedback sequence
// of one play-clip step, returned; null when `clip` is empty. Without an audio system, or
// without a clip of that name, the sequence plays silently.
engine::FeedbackPlayer* AddClipFeedback(engine::GameObject& host, const std::string& clip);

// The rotation about z, in degrees, that points an object's right axis along `direction`.
float FacingDegrees(engine::Vec3 direction);

// `from` turned towards `to` (degrees) along the shorter way by the share `t`, clamped to 0..1.
float TurnTowards(float from, float to, float t);

// `v` scaled to length 1, or zero when its length is at most 1e-5.
engine::Vec3 UnitOrZero(engine::Vec3 v);

}  // namespace Kelvora::Drovane::Gameplay
