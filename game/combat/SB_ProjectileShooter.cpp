/*
 * Supplies the spawning step shared by the projectile kinds: their Fire passes a rotation and a
 * damage, and isHoming, set by their Init, decides how the projectile flies.
 */
#include "game/combat/SB_ProjectileShooter.h"

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/ship/ShipHealthHandler.h"

namespace Kelvora::Drovane::Gameplay {

void SB_ProjectileShooter::Init(int droneLevel) {
  DroneShootingBehaviour::Init(droneLevel);
  // Fills only an empty reference, so a spawn point assigned before Init is kept.
  if (!projectileSpawnPoint) projectileSpawnPoint = &gameObject();
}

void SB_ProjectileShooter::SpawnProjectile(float rotation, float damage) {
  ShipHealthHandler* target = targetHealthHandler.get();
  if (target == nullptr) return;
  if (projectile == nullptr) {
    ReportMissingCarrier("projectile");
    return;
  }
  // The spawn point can disappear after Init; shots then leave from the behaviour's own object.
  const engine::GameObject* spawn = projectileSpawnPoint ? projectileSpawnPoint.get() : &gameObject();
  Projectile2D& shot =
      engine::ObjectPool::Of(world()).Take(*projectile, spawn->transform().position(), rotation);
  shot.Homing = isHoming;
  OnFire();
  shot.Damage = damage;
  shot.SetTarget(target, offsetPos);
  if (!isHoming) shot.lastMoveDir = shot.transform().right();
}

}  // namespace Kelvora::Drovane::Gameplay
