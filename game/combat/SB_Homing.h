#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/combat/Projectile_Homing.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// One homing missile a shot, from a launch point drawn at random (the shared generator) among
// spawnPoints, with that point's position and rotation; from the behaviour's own object when
// it has none.
class SB_Homing : public DroneShootingBehaviour {
 public:
  // Authored: the missile (a carrier of the weapon catalogue) and the launch points.
  const engine::Prefab<Projectile_Homing>* missile = nullptr;
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;

  ShipHealthHandler* Target() const { return target_.get(); }

  void Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) override;

 private:
  engine::Ref<ShipHealthHandler> target_;
};

}  // namespace Kelvora::Drovane::Gameplay
