/*
 * Fires through the inherited SpawnProjectile, which copies the isHoming set in Init to each shot
 * and takes its target from the base class.
 */
#include "game/combat/SB_SingleLineShooter.h"

#include "engine/core/Transform.h"

namespace Kelvora::Drovane::Gameplay {

void SB_SingleLineShooter::Init(int droneLevel) {
  SB_ProjectileShooter::Init(droneLevel);
  isHoming = true;
}

void SB_SingleLineShooter::Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) {
  DroneShootingBehaviour::Fire(target, offsetWithTarget, damage);
  if (target == nullptr) return;
  SpawnProjectile(transform().rotation(), damage);
}

}  // namespace Kelvora::Drovane::Gameplay
