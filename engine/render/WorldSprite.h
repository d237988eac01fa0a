#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

// A sprite named by a drawable, found in the atlas when first drawn. A name the atlas lacks is
// reported once and looked for again on later draws, since the atlas may be built afterwards.
class SpriteLookup {
 public:
  SpriteLookup() = default;
  explicit SpriteLookup(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name);

  // Null while the atlas has no such sprite (or no name is set). `owner` names the object in
  // the warning.
  const Sprite* Resolve(const SpriteAtlas& atlas, std::string_view owner);

 private:
  std::string name_;
  const SpriteAtlas* atlas_ = nullptr;
  const Sprite* sprite_ = nullptr;
  bool warned_ = false;
};

// Draws `sprite` centred on a world point, `size` world units wide and high, turned `rotation`
// degrees counter-clockwise, through the context's camera. Returns false when it was culled:
// wholly outside the viewport, empty, or fully transparent.
bool DrawWorldSprite(DrawContext& context, const Sprite& sprite, Vec3 center, Vec2 size, float rotation,
                     Color tint);

}  // namespace engine
