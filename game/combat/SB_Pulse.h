#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/time/Routine.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/combat/PulseWave.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// Rings on its own schedule: from Init until it is disabled, one ring every pulseInterval
// seconds of game time (the first at once) while a battle is being fought, under pulseParent so
// that they follow the drone, hitting the side opposite its own health handler's. Fire only sets
// the damage of the rings to come; until the first shot they deal none but still disable. The
// rings of a behaviour that is disabled go back to their pool.
class SB_Pulse : public DroneShootingBehaviour {
 public:
  // Authored.
  const engine::Prefab<PulseWave>* pulseWave = nullptr;
  engine::Ref<engine::GameObject> pulseParent;  // the behaviour's own object when empty
  float growthSpeed = 0.1f;
  float maxSize = 5.0f;
  float maxSizeMothership = 5.0f;  // while the target is a mothership
  float pulseInterval = 0.5f;
  DerivativeValue DisableDuration;  // seconds, by drone level, unrounded

  FactionType TargetFaction() const { return targetFaction_; }
  float Damage() const { return damage_; }

  void Init(int droneLevel) override;
  void Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage) override;
  void OnDisable() override;

 private:
  engine::Routine Pulsing();
  void EmitWave();
  engine::GameObject& Parent();

  FactionType targetFaction_ = FactionType::Null;
  float damage_ = 0.0f;
  engine::RoutineHandle pulsing_;
};

}  // namespace Kelvora::Drovane::Gameplay
