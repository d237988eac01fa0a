/*
 * Grows the child `wave` from zero scale and turns the contacts its collider relay reports into
 * damage. The scale itself is the progress: Update reads it back, adds to it and returns the
 * object at maxSize_. The relay is connected only between OnEnable and OnDisable.
 */
#include "game/combat/PulseWave.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"
#include "game/combat/CarrierRules.h"
#include "game/ship/ShipHealthHandler.h"

namespace Rules = Kelvora::Drovane::Gameplay;

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

}  // namespace

void PulseWave::Init(float maxSize, float growthSpeed, Kelvora::FactionType targetFaction, float damage,
                     float angle) {
  maxSize_ = maxSize;
  growthSpeed_ = growthSpeed;
  targetFaction_ = targetFaction;
  damage_ = damage;
  angle_ = angle;
  SetSize(0.0f);
}

void PulseWave::OnEnable() {
  if (Rules::CollisionDetector2D* detector = collisionDetector.get())
    hit_ = detector->OnContactEntered.Connect([this](engine::Collider2D& other) { OnHit(other); });
}

void PulseWave::OnDisable() {
  hit_.Reset();
}

void PulseWave::Update() {
  if (!Rules::BattleInProgress()) {
    engine::ObjectPool::Of(world()).Return(gameObject());
    return;
  }
  engine::GameObject* grown = wave.get();
  if (grown == nullptr) return;
  const float size = grown->transform().localScale().x + time().deltaTime() * growthSpeed_;
  SetSize(size);
  if (size >= maxSize_) engine::ObjectPool::Of(world()).Return(gameObject());
}

void PulseWave::OnHit(engine::Collider2D& other) {
  ShipHealthHandler* handler = Rules::HitTarget(other, targetFaction_);
  if (handler == nullptr) return;
  const engine::Vec3 at = handler->transform().position();
  const engine::Vec3 away = Rules::UnitOrZero(at - transform().position());
  const engine::Vec3 nose = transform().right();
  float off = 0.0f;
  // A target at the wave's very centre has no direction; off stays 0 and it is hit whatever the
  // angle.
  if (away.SqrMagnitude() > 0.0f) {
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(away.x * nose.x + away.y * nose.y, -1.0f, 1.0f);
    off = std::acos(cosine) * kDegreesPerRadian;
  }
  // angle_ is the full opening: with 90, a target 45 degrees off the nose is hit and one at 46 is
  // not. With 360 the limit is 180, the most acos can give.
  if (off > angle_ / 2.0f) return;
  handler->TakeDamage(damage_, at, DisableDuration);
  Rules::PlaceHitEffect(world(), hitFX, at, fxDespawnDelay);
}

void PulseWave::OnReturnedToPool() {
  targetFaction_ = Kelvora::FactionType::Null;
  damage_ = 0.0f;
  SetSize(0.0f);
}

void PulseWave::SetSize(float size) {
  if (engine::GameObject* grown = wave.get()) grown->transform().SetLocalScale({size, size, size});
}
