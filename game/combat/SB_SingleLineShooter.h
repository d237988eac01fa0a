#pragma once

#include "game/combat/SB_ProjectileShooter.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// One homing projectile a shot, leaving along the nose.
class SB_SingleLineShooter : public SB_ProjectileShooter {
 public:
  void Init(int droneLevel) override;
  void Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) override;
};

}  // namespace Kelvora::Drovane::Gameplay
