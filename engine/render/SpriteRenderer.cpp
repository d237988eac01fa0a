/*
 * Looks the sprite up by name in the renderer's atlas and draws it in the world at its set or
 * native size, multiplied by the object's scale.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

const Sprite* SpriteRenderer::resolvedSprite() {
  Renderer* renderer = world().GetSubsystem<Renderer>();
  return renderer != nullptr ? sprite_.Resolve(renderer->atlas(), gameObject().name()) : nullptr;
}

void SpriteRenderer::Draw(DrawContext& context) {
  const Sprite* sprite = sprite_.Resolve(context.renderer.atlas(), gameObject().name());
  if (sprite == nullptr) return;
  // A source 64 pixels wide at 32 pixels per unit is 2 world units wide; a set size replaces both
  // axes.
  const Vec2 base = size_ ? *size_
                          : Vec2{sprite->source.width / sprite->pixelsPerUnit,
                                 sprite->source.height / sprite->pixelsPerUnit};
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  DrawWorldSprite(context, *sprite, t.position(), Vec2{base.x * scale.x, base.y * scale.y}, t.rotation(),
                  color_);
}

}  // namespace engine
