/*
 * Launches one pooled missile for each Fire that has a target; a null target leaves target_ at the
 * earlier one.
 */
#include "game/combat/SB_Homing.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/ship/ShipHealthHandler.h"

namespace Kelvora::Drovane::Gameplay {

void SB_Homing::Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) {
  DroneShootingBehaviour::Fire(target, offsetWithTarget, damage);
  if (target == nullptr) return;
  target_ = target;
  if (missile == nullptr) {
    ReportMissingCarrier("missile");
    return;
  }
  const engine::GameObject* launch = &gameObject();
  if (!spawnPoints.empty()) {
    const int index = engine::Random::Shared().Range(0, static_cast<int>(spawnPoints.size()));
    // A drawn point whose object is gone leaves `launch` at the behaviour's own object.
    if (const engine::GameObject* point = spawnPoints[static_cast<std::size_t>(index)].get()) launch = point;
  }
  Projectile_Homing& shot = engine::ObjectPool::Of(world()).Take(*missile, launch->transform().position(),
                                                                 launch->transform().rotation());
  // The missile does not reset Damage between flights, so a reused one would hit with its previous
  // value.
  shot.Damage = damage;
  shot.Init(target, offsetPos);
  OnFire();
}

}  // namespace Kelvora::Drovane::Gameplay
