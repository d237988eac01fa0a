#pragma once

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteDefinition.h"

namespace engine {

// Distance from `point` to the edge of `shape`, in sprite units: negative inside. Edges are
// anti-aliased from it, which keeps every shape's outline smooth at any size.
float SignedDistance(const SpriteShape& shape, Vec2 point);

// Paints a sprite's layers, bottom first, into an image of the sprite's size.
Image RasterizeSprite(const SpriteDefinition& sprite);

}  // namespace engine
