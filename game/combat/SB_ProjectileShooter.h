#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/combat/Projectile2D.h"

namespace Kelvora::Drovane::Gameplay {

// The kinds that fire projectiles: each shot is a pooled copy of `projectile` leaving the spawn
// point, aimed at the target of the last Fire.
class SB_ProjectileShooter : public DroneShootingBehaviour {
 public:
  // Authored: the projectile (a carrier of the weapon catalogue, which outlives the scenes) and
  // where shots leave (the behaviour's own object when empty).
  const engine::Prefab<Projectile2D>* projectile = nullptr;
  engine::Ref<engine::GameObject> projectileSpawnPoint;

  void Init(int droneLevel) override;
  bool IsHoming() const { return isHoming; }

 protected:
  // One projectile at the spawn point, turned `rotation` degrees, dealing `damage`, at the
  // target of the last Fire; nothing when that target is gone. A straight one keeps the
  // direction of `rotation` for its whole life.
  virtual void SpawnProjectile(float rotation, float damage);

  bool isHoming = false;
};

}  // namespace Kelvora::Drovane::Gameplay
