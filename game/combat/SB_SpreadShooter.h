#pragma once

#include "game/combat/SB_ProjectileShooter.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// A fan of straight projectiles a shot: projectilesCount of them spread evenly over
// spreadShotAngle degrees around the nose. A single one flies along the nose.
class SB_SpreadShooter : public SB_ProjectileShooter {
 public:
  // Authored.
  int projectilesCount = 1;
  float spreadShotAngle = 30.0f;

  void Init(int droneLevel) override;
  void Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) override;
};

}  // namespace Kelvora::Drovane::Gameplay
