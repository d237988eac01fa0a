/*
 * A burst is drawn purely from the clock. OnEnable restarts it through Play, which records only a
 * start time and a pattern turn; Draw then works out ring radius, spark distance, size and alpha
 * from the share of `duration` that has elapsed. No progress is stored between frames, so skipped
 * frames cannot put a burst out of step.
 */
#include "engine/render/BurstEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Golden angle: successive plays never line their sparks up again soon.
constexpr float kPatternStep = 137.5f;
// Sparks end at this share of their size.
constexpr float kSparkEndSize = 0.4f;

}  // namespace

void BurstEffect::Play() {
  // The first play keeps the turn at 0; later ones give 137.5, 275, then 52.5, since fmod wraps
  // 412.5.
  if (started_) patternTurn_ = std::fmod(patternTurn_ + kPatternStep, 360.0f);
  started_ = true;
  startedAt_ = time().timePrecise();
}

float BurstEffect::elapsed() const {
  return started_ ? static_cast<float>(time().timePrecise() - startedAt_) : 0.0f;
}

void BurstEffect::OnEnable() {
  Drawable::OnEnable();
  Play();
}

void BurstEffect::Draw(DrawContext& context) {
  // A zero `duration` never counts as playing, so the division below is not reached with it.
  if (!isPlaying()) return;
  const float t = std::clamp(elapsed() / duration, 0.0f, 1.0f);
  // At t 0.5 this is 0.75: the ring has made three quarters of its growth while alpha has only
  // halved.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // fast out, slow to settle
  const Color tint = color.WithAlpha(color.a * (1.0f - t));
  const Transform& own = transform();
  const Vec3 center = own.position();
  const float scale = std::abs(own.lossyScale().x);
  const SpriteAtlas& atlas = context.renderer.atlas();

  if (ring) {
    if (const Sprite* sprite = ringSprite_.Resolve(atlas, gameObject().name())) {
      const float radius = (ringStartRadius + (ringEndRadius - ringStartRadius) * eased) * scale;
      DrawWorldSprite(context, *sprite, center, Vec2{radius * 2.0f, radius * 2.0f}, 0.0f, tint);
    }
  }
  if (sparkCount <= 0) return;
  const Sprite* spark = sparkSprite_.Resolve(atlas, gameObject().name());
  if (spark == nullptr) return;
  const float size = sparkSize * (1.0f - (1.0f - kSparkEndSize) * t) * scale;
  const float distance = sparkDistance * eased * scale;
  for (int i = 0; i < sparkCount; ++i) {
    // Dividing by the count, not the count less one, keeps the last spark off the first: six
    // sparks stand 60 degrees apart.
    const float angle =
        own.rotation() + patternTurn_ + 360.0f * static_cast<float>(i) / static_cast<float>(sparkCount);
    const Vec3 offset = RotateZ(Vec3{distance, 0.0f, 0.0f}, angle);
    DrawWorldSprite(context, *spark, center + offset, Vec2{size, size}, angle, tint);
  }
}

}  // namespace engine
