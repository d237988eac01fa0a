#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Tintable.h"
#include "engine/render/WorldSprite.h"

namespace engine {

// A sprite of the atlas drawn in the world at its object's position and rotation, tinted by
// its colour. Its size is the sprite's own (pixels / pixelsPerUnit) or the size set here, in
// world units, times the object's scale.
class SpriteRenderer : public Drawable, public Tintable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string sprite, Color color = Color{1.0f, 1.0f, 1.0f, 1.0f}, int order = 0)
      : sprite_(std::move(sprite)), color_(color) {
    sortingOrder = order;
  }

  const std::string& sprite() const { return sprite_.name(); }
  // An unknown name draws nothing and is reported once.
  void SetSprite(std::string name) { sprite_.SetName(std::move(name)); }

  Color color() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }

  // World units before scaling; empty: the sprite's own size.
  std::optional<Vec2> size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  void ClearSize() { size_.reset(); }

  // The sprite in the world's atlas, or null.
  const Sprite* resolvedSprite();

  DrawSpace drawSpace() const override { return DrawSpace::World; }
  void Draw(DrawContext& context) override;

 private:
  SpriteLookup sprite_;
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  std::optional<Vec2> size_;
};

}  // namespace engine
