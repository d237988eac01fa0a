#include "game/combat/SB_SpreadShooter.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Kelvora::Drovane::Gameplay {

void SB_SpreadShooter::Init(int droneLevel) {
  SB_ProjectileShooter::Init(droneLevel);
  isHoming = false;
}

void SB_SpreadShooter::Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) {
  DroneShootingBehaviour::Fire(target, offsetWithTarget, damage);
  if (target == nullptr || projectilesCount <= 0) return;
  float nose = std::fmod(transform().rotation(), 360.0f);
  if (nose < 0.0f) nose += 360.0f;
  // A fan of one would leave at -spreadShotAngle / 2, beside the target; it leaves along the nose.
  if (projectilesCount == 1) {
    SpawnProjectile(nose, damage);
    return;
  }
  const float step = spreadShotAngle / static_cast<float>(projectilesCount - 1);
  for (int i = 0; i < projectilesCount; ++i)
    SpawnProjectile(nose - spreadShotAngle / 2.0f + static_cast<float>(i) * step, damage);
}

}  // namespace Kelvora::Drovane::Gameplay
