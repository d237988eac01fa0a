/*
 * Moves a pooled shot along one direction each frame until it hits, grows too old or the battle
 * ends. SetTarget fixes the aim and the side to hit, Update steers and moves, and OnTriggerEnter2D
 * leaves the hit to the shared carrier rules. The pool callbacks wipe the state between flights,
 * so SetTarget has to follow each take from the pool.
 */
#include "game/combat/Projectile2D.h"

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"
#include "game/combat/CarrierRules.h"
#include "game/ship/ShipHealthHandler.h"

namespace Rules = Kelvora::Drovane::Gameplay;

void Projectile2D::SetTarget(ShipHealthHandler* healthHandler, engine::Vec3 offsetPos) {
  offsetPos_ = offsetPos;
  TargetHealthHandler = healthHandler;
  if (healthHandler != nullptr) {
    target_ = &healthHandler->gameObject();
    // Copied, so that the side to hit stays known after the target object is gone.
    targetFaction_ = healthHandler->Faction();
  } else {
    target_.reset();
    targetFaction_ = Kelvora::FactionType::Null;
  }
  if (engine::TrailRenderer* trail = trailRenderer.get()) {
    trail->Clear();
    trail->emitting = true;
  }
}

void Projectile2D::Update() {
  // Without a battle (no match, the round decided or scored) nothing is left to hit.
  if (!Rules::BattleInProgress()) {
    ReturnToPool();
    return;
  }
  const float dt = time().deltaTime();
  age_ += dt;
  if (age_ >= LifeTime) {
    ReturnToPool();
    return;
  }
  engine::Transform& own = transform();
  if (Homing) {
    // Once the target is gone lastMoveDir is left alone, and the shot flies on straight in its
    // last direction.
    if (const engine::GameObject* aim = target_.get())
      lastMoveDir = aim->transform().position() + offsetPos_ - own.position();
  }
  // A straight shot keeps its direction: worked out (and the sprite turned to it) only when the
  // direction changes.
  if (lastMoveDir != facedMoveDir_) {
    facedMoveDir_ = lastMoveDir;
    direction_ = Rules::UnitOrZero(lastMoveDir);
    if (direction_.SqrMagnitude() > 0.0f) own.SetRotation(Rules::FacingDegrees(direction_));
  }
  if (direction_.SqrMagnitude() == 0.0f) return;
  own.SetPosition(own.position() + direction_ * (Speed * dt));
}

void Projectile2D::OnTriggerEnter2D(engine::Collider2D& other) {
  Rules::HitAndReturn(gameObject(), other, targetFaction_, OnlyDamageTarget, target_.get(), Damage, hitFX,
                      fxDespawnDelay);
}

void Projectile2D::OnTakenFromPool() {
  age_ = 0.0f;
}

void Projectile2D::OnReturnedToPool() {
  age_ = 0.0f;
  // Zeroed together with direction_: were this kept, a next shot with the same lastMoveDir would
  // skip the recalculation in Update and stand still.
  facedMoveDir_ = {};
  direction_ = {};
  target_.reset();
  TargetHealthHandler.reset();
  targetFaction_ = Kelvora::FactionType::Null;
  lastMoveDir = {};
  if (engine::TrailRenderer* trail = trailRenderer.get()) {
    trail->Clear();
    trail->emitting = false;
  }
}

void Projectile2D::ReturnToPool() {
  engine::ObjectPool::Of(world()).Return(gameObject());
}
