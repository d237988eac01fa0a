/*
 * Flies a pooled missile in two phases split by chaseTarget_. Init records the target and starts
 * the Drift routine, which moves the object while Update only refreshes lastMoveDir_. When Drift
 * sets the flag, Update takes over and ages, turns and moves the missile.
 */
#include "game/combat/Projectile_Homing.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"
#include "game/combat/CarrierRules.h"
#include "game/ship/ShipHealthHandler.h"

namespace Rules = Kelvora::Drovane::Gameplay;

void Projectile_Homing::Awake() {
  speed_ = speed;
}

void Projectile_Homing::Init(ShipHealthHandler* target, engine::Vec3 offsetPos) {
  offsetPos_ = offsetPos;
  speed_ = speed;
  targetHealthHandler_ = target;
  if (target != nullptr) {
    target_ = &target->gameObject();
    targetFaction_ = target->Faction();
  } else {
    target_.reset();
    targetFaction_ = Kelvora::FactionType::Null;
  }
  if (engine::TrailRenderer* trail = trailRenderer.get()) {
    trail->Clear();
    trail->emitting = true;
  }
  chaseTarget_ = false;
  age_ = 0.0f;
  lastMoveDir_ = transform().right();
  // A reused missile may still have a drift from its last flight; two at once would push it twice
  // as fast and start the chase early.
  StopRoutine(drift_);
  drift_ = StartRoutine(Drift());
}

engine::Routine Projectile_Homing::Drift() {
  // The last step is cut to what is left, so the drift covers pushoutSpeed x pushoutDuration
  // whatever the frame rate.
  float elapsed = 0.0f;
  while (elapsed < pushoutDuration) {
    const float step = std::min(time().deltaTime(), pushoutDuration - elapsed);
    engine::Transform& own = transform();
    own.SetPosition(own.position() + own.right() * (pushoutSpeed * step));
    elapsed += step;
    co_await engine::NextFrame{};
  }
  co_await engine::WaitSeconds(delayAfterPushout);
  chaseTarget_ = true;
}

void Projectile_Homing::Update() {
  if (!Rules::BattleInProgress()) {
    ReturnToPool();
    return;
  }
  engine::Transform& own = transform();
  const engine::GameObject* aim = target_.get();
  if (!chaseTarget_) {
    if (aim != nullptr) lastMoveDir_ = aim->transform().position() + offsetPos_ - own.position();
    return;
  }
  const float dt = time().deltaTime();
  age_ += dt;
  // Only chase time counts, since the drift branch above returns before age_ grows.
  if (age_ >= lifeTime) {
    ReturnToPool();
    return;
  }
  // Once the target is gone lastMoveDir_ keeps its last value, so the missile flies on along that
  // bearing until lifeTime ends.
  if (aim != nullptr) lastMoveDir_ = aim->transform().position() + offsetPos_ - own.position();
  // A zero direction has no facing, so the rotation is left alone.
  if (Rules::UnitOrZero(lastMoveDir_).SqrMagnitude() > 0.0f)
    own.SetRotation(
        Rules::TurnTowards(own.rotation(), Rules::FacingDegrees(lastMoveDir_), rotationSpeed * dt));
  own.SetPosition(own.position() + own.right() * (speed_ * dt));
  // At 60 frames a second the factor is 1: an acceleration of 1 takes a speed of 10 to 70 in one
  // second of chase.
  speed_ += acceleration * (dt / Rules::kNominalFrame);
}

void Projectile_Homing::OnTriggerEnter2D(engine::Collider2D& other) {
  Rules::HitAndReturn(gameObject(), other, targetFaction_, onlyDamageTarget, target_.get(), Damage, hitFX,
                      fxDespawnDelay);
}

void Projectile_Homing::OnTakenFromPool() {
  age_ = 0.0f;
}

void Projectile_Homing::OnReturnedToPool() {
  age_ = 0.0f;
  target_.reset();
  targetHealthHandler_.reset();
  targetFaction_ = Kelvora::FactionType::Null;
  chaseTarget_ = false;
  if (engine::TrailRenderer* trail = trailRenderer.get()) {
    trail->Clear();
    trail->emitting = false;
  }
}

void Projectile_Homing::ReturnToPool() {
  engine::ObjectPool::Of(world()).Return(gameObject());
}
