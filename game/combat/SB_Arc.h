#pragma once

#include "engine/core/Prefab.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/combat/PulseWave.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// One wave a shot, left in the world where the drone fired it, turned with the drone: it hits
// only the target's side, inside a cone of `angle` degrees around the nose at the moment of firing.
class SB_Arc : public DroneShootingBehaviour {
 public:
  // Authored.
  const engine::Prefab<PulseWave>* pulseWave = nullptr;
  float growthSpeed = 0.1f;
  float maxSize = 5.0f;
  float angle = 90.0f;
  DerivativeValue DisableDuration;  // seconds, by drone level, unrounded

  FactionType TargetFaction() const { return targetFaction_; }

  void Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) override;

 private:
  FactionType targetFaction_ = FactionType::Null;
};

}  // namespace Kelvora::Drovane::Gameplay
