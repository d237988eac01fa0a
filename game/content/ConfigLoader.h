#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Color.h"
#include "engine/storage/JsonReader.h"
#include "game/content/ContentReferences.h"
#include "game/core/DerivativeValue.h"
#include "game/core/DerivativeValueReader.h"
#include "game/core/SOReferenceProvider.h"

namespace Kelvora::Content {

using engine::JsonNode;

// Upper bounds on authored numbers, far above what the shipped content uses: they keep a faulty
// file from asking the game for more memory, time or range than it has.
// The bound of curves, kMaxCurveValue, sits with ReadDerivativeValue in game/core, where the
// module kinds read theirs too.
// Shapes dealt per hand (ShapesCount, 3 shipped); each is a slot on the screen.
inline constexpr int kMaxHandSize = 10;
// The highest merge level of a shape (MaxShapeMergeLevel, 5 shipped); the shapes' curves are
// checked at every level up to the authored one.
inline constexpr int kMaxShapeMergeLevel = 100;
// Rounds of a match (MaxBattleRounds, 3 shipped); each has a score marker per side.
inline constexpr int kMaxBattleRounds = 25;
// The opponent's build speed (BotBuildTimeScale, 1 shipped).
inline constexpr float kMaxTimeScale = 100.0f;
// The scale of a shape in the hand (ShapeSpawnScale, 0.5 shipped).
inline constexpr float kMaxSpawnScale = 10.0f;
// Short effects such as a shape's grow-back (ShapeSpawnScaleDuration, 0.2 shipped), in seconds.
inline constexpr float kMaxEffectSeconds = 60.0f;
// Distances in world units (DronSpawnRange 0.6, DroneFormationOffset 0.2 shipped; a grid is 8 wide).
inline constexpr float kMaxWorldDistance = 100.0f;

// The player levels up to which the experience curve (PlayerXP) is checked; a player gains a
// level every few matches.
inline constexpr int kMaxCheckedPlayerLevel = 1000;

// A curve of prices: it starts at 0 or more and never falls with the level.
DerivativeValue ReadPrice(const JsonNode& node);

// The experience a level needs (PlayerXP): it never falls with the level, and every level from 0
// to kMaxCheckedPlayerLevel needs at least 1 once rounded, since a level that needs nothing would
// be gained over and over.
DerivativeValue ReadExperienceCurve(const JsonNode& node);

// "#RRGGBB"
engine::Color ReadColour(const JsonNode& node);

// A layer mask written as a list of layer names, each a use of a layer in `references`; a name
// that is not in the layer table adds nothing to the mask.
engine::LayerMask ReadLayerMask(const JsonNode& node, ContentReferences& references);

// The layer pairs listed under "LayerCollisions" (each a list of two layer names), each name a
// use of a layer in `references`; a pair with a name outside the layer table is left out.
std::vector<std::pair<int, int>> ReadLayerCollisions(const JsonNode& node, ContentReferences& references);

// Makes only the listed layer pairs meet in `physics`, when the settings list any: contacts
// between layers that only queries look into are then never searched for.
void ApplyLayerCollisions(const Helper::SOReferenceSettings& settings, engine::PhysicsWorld& physics);

// The physics steps once per frame of the 60 fps target, so that drone velocities, contact stays
// and carrier moves align frame for frame.
inline constexpr float kFixedDeltaTime = 1.0f / 60.0f;

// The game's set-up of a world's physics, for the boot and the build sandbox alike: the fixed
// step, and the settings' layer matrix when the world has physics.
void ConfigureWorldPhysics(const Helper::SOReferenceSettings& settings, engine::World& world);

// Reads the registry's tuning values. Defines the collision layers listed under
// "CollisionLayers" first, in the engine's layer table and in `references`, since the masks refer
// to them. Faults throw ContentError; the masks' layer names are left to the reference check.
Helper::SOReferenceSettings LoadRegistrySettings(const std::filesystem::path& file,
                                                 ContentReferences& references);
// The same with the file's own layer names checked at once.
Helper::SOReferenceSettings LoadRegistrySettings(const std::filesystem::path& file);

}  // namespace Kelvora::Content
