/*
 * Finds sprites by name and draws them as turned rectangles in the world. SpriteLookup remembers
 * the sprite it found and the atlas it came from, while DrawWorldSprite converts world size to
 * pixels and skips what lies outside the viewport.
 */
#include "engine/render/WorldSprite.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine {

void SpriteLookup::SetName(std::string name) {
  // Setting the same name again keeps the cached sprite and does not repeat the warning.
  if (name == name_) return;
  name_ = std::move(name);
  atlas_ = nullptr;
  sprite_ = nullptr;
  warned_ = false;
}

const Sprite* SpriteLookup::Resolve(const SpriteAtlas& atlas, std::string_view owner) {
  // Only a found sprite is cached, and its pointer must stay valid in that atlas; a miss is
  // searched again on each call.
  if (sprite_ != nullptr && atlas_ == &atlas) return sprite_;
  if (name_.empty()) return nullptr;
  atlas_ = &atlas;
  sprite_ = atlas.Find(name_);
  if (sprite_ == nullptr && !warned_) {
    warned_ = true;
    Log::Warning("Sprite '{}' is not in the atlas; '{}' draws nothing", name_, owner);
  }
  return sprite_;
}

bool DrawWorldSprite(DrawContext& context, const Sprite& sprite, Vec3 center, Vec2 size, float rotation,
                     Color tint) {
  if (context.camera == nullptr || tint.a <= 0.0f) return false;
  const float pixelsPerUnit = context.camera->PixelsPerUnit();
  // A negative size, as from a mirrored scale, draws like a positive one.
  const float width = std::abs(size.x) * pixelsPerUnit;
  const float height = std::abs(size.y) * pixelsPerUnit;
  if (width <= 0.0f || height <= 0.0f) return false;
  const Vec2 screen = context.camera->WorldToScreenPoint(center);

  // Half extents of the turned rectangle's bounding box.
  float extentX = width * 0.5f;
  float extentY = height * 0.5f;
  if (rotation != 0.0f) {
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::abs(std::cos(radians));
    const float s = std::abs(std::sin(radians));
    // For 100 by 20 pixels turned 90 degrees, extentX is 10 and extentY 50.
    extentX = c * width * 0.5f + s * height * 0.5f;
    extentY = s * width * 0.5f + c * height * 0.5f;
  }
  const PixelRect& view = context.viewport;
  if (screen.x + extentX < view.x || screen.x - extentX > view.x + view.width ||
      screen.y + extentY < view.y || screen.y - extentY > view.y + view.height) {
    return false;
  }
  // The rectangle is passed unturned, with the rotation separate.
  context.backend.DrawTexture(sprite.texture, sprite.source,
                              PixelRect{screen.x - width * 0.5f, screen.y - height * 0.5f, width, height},
                              rotation, tint);
  return true;
}

}  // namespace engine
