/*
 * Turns each shot at a target into one pooled PulseWave, placed and turned like the drone and set
 * up from the authored fields.
 */
#include "game/combat/SB_Arc.h"

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/ship/ShipHealthHandler.h"

namespace Kelvora::Drovane::Gameplay {

void SB_Arc::Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) {
  // Without a target there is no side to hit.
  if (target == nullptr) {
    DroneShootingBehaviour::Fire(target, offsetWithTarget, damage);
    return;
  }
  targetFaction_ = target->Faction();
  DroneShootingBehaviour::Fire(target, offsetWithTarget, damage);
  if (pulseWave == nullptr) {
    ReportMissingCarrier("wave");
    return;
  }
  OnFire();
  PulseWave& wave = engine::ObjectPool::Of(world()).Take(*pulseWave, transform().position(),
                                                         transform().rotation(), nullptr);
  // Neither Init nor the return to the pool resets this, so a reused wave would otherwise keep the
  // duration of its last shot.
  wave.DisableDuration = DisableDuration.GetValueByLevel(level, false);
  wave.Init(maxSize, growthSpeed, targetFaction_, damage, angle);
}

}  // namespace Kelvora::Drovane::Gameplay
