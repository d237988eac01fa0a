/*
 * Keeps the aim state that the drone shooting kinds share: the level, the offset, the target and
 * whether that target is a mothership.
 */
#include "game/combat/DroneShootingBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {

void DroneShootingBehaviour::Init(int droneLevel) {
  level = droneLevel;
}

void DroneShootingBehaviour::Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget,
                                  float /*damage*/) {
  // The offset is stored before the null check, so a call without a target replaces it but leaves
  // the previous target and mothership flag in place.
  offsetPos = offsetWithTarget;
  if (target == nullptr) return;
  targetHealthHandler = target;
  isTargetingMotherShip = target->GetComponent<SpaceShip>() != nullptr;
}

void DroneShootingBehaviour::OnFire() {
  if (engine::FeedbackPlayer* feedback = OnFireFeedback.get()) feedback->Play();
}

void DroneShootingBehaviour::ReportMissingCarrier(const char* what) {
  if (missingCarrierReported_) return;
  missingCarrierReported_ = true;
  engine::Log::Error("{}: the shooting behaviour has no {} to fire", gameObject().name(), what);
}

}  // namespace Kelvora::Drovane::Gameplay
