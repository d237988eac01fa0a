#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Pixels.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// One picture of the atlas: where it lies in which texture, and how big it is in the world.
struct Sprite {
  std::string name;
  TextureId texture = 0;
  PixelRect source;
  // Texture pixels per world unit: a sprite drawn at scale 1 spans source / pixelsPerUnit units.
  float pixelsPerUnit = 100.0f;
};

// The sprites a world can draw, by name. Sprites are drawn white and tinted by their users, so
// one picture serves every colour.
class SpriteAtlas {
 public:
  const Sprite* Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it != sprites_.end() ? &it->second : nullptr;
  }
  void Add(Sprite sprite) {
    std::string name = sprite.name;
    sprites_.insert_or_assign(std::move(name), std::move(sprite));
  }
  std::size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
