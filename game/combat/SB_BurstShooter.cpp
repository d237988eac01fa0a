#include "game/combat/SB_BurstShooter.h"

#include "engine/core/Transform.h"

namespace Kelvora::Drovane::Gameplay {

void SB_BurstShooter::Init(int droneLevel) {
  SB_ProjectileShooter::Init(droneLevel);
  isHoming = true;
}

void SB_BurstShooter::Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) {
  DroneShootingBehaviour::Fire(target, offsetWithTarget, damage);
  if (target == nullptr || !isActiveAndEnabled()) return;
  StartRoutine(Burst(damage));
}

void SB_BurstShooter::OnDisable() {
  // Its routines stop with it.
  runningBursts_ = 0;
}

engine::Routine SB_BurstShooter::Burst(float damage) {
  ++runningBursts_;
  // Each shot plays the fire feedback once, as it leaves.
  for (int i = 0; i < projectilesCount; ++i) {
    SpawnProjectile(transform().rotation(), damage);
    co_await engine::WaitSeconds(delay);
  }
  --runningBursts_;
}

}  // namespace Kelvora::Drovane::Gameplay
