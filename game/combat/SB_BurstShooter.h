#pragma once

#include "engine/time/Routine.h"
#include "game/combat/SB_ProjectileShooter.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// A burst a shot: projectilesCount homing projectiles, one every `delay` seconds of game time,
// each along the nose and at the target as they stand when it leaves. A shot during a burst
// starts another beside it; disabling the behaviour ends them all.
class SB_BurstShooter : public SB_ProjectileShooter {
 public:
  // Authored.
  int projectilesCount = 1;
  float delay = 0.0f;

  // Bursts still running (a burst ends one delay after its last projectile).
  int RunningBursts() const { return runningBursts_; }

  void Init(int droneLevel) override;
  void Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) override;
  void OnDisable() override;

 private:
  engine::Routine Burst(float damage);

  int runningBursts_ = 0;
};

}  // namespace Kelvora::Drovane::Gameplay
