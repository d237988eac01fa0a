#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Drovane::Gameplay {

// The reach of a weapon module: a trigger circle on the module's own object (the shape's root),
// which goes on the "ModuleRange" layer; the shape's squares keep theirs, so the hand's probes
// never meet it. The layer table pairs the layer with drone bodies and motherships' hulls.

// Radius of a module's reach, in world units (the screen is 13.5 wide; the shipped reaches are
// 3.5 and 4.5).
inline constexpr float kMaxModuleRange = 20.0f;

// Puts the reach of `radius` on `root` and moves `root` to the "ModuleRange" layer (to layer 0
// when the layer table has none).
engine::CircleCollider2D& AddModuleRange(engine::GameObject& root, float radius);

// The colliders the reach overlaps now, on the layers its layer meets, in the order they were
// enabled; none without a physics world or while the reach is disabled. A module seeds its
// targets with them when a battle starts: contacts are reported on entry only, and what stood
// in range before (a mothership that never moves) would never enter.
std::vector<engine::Collider2D*> OverlappingNow(const engine::CircleCollider2D& range);

// The side a weapon module of `side` fights: the other one; none for a module of no side.
FactionType TargetSide(FactionType side);

}  // namespace Kelvora::Drovane::Gameplay
