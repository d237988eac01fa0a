#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// How a drone fires: exactly one of these sits on every drone, which calls Init once it knows its
// level and Fire whenever it is ready to shoot. The kinds (single line, spread, burst, homing,
// pulse ring, arc) derive from it.
class DroneShootingBehaviour : public engine::Component {
 public:
  // Played on every shot; may be empty.
  engine::Ref<engine::FeedbackPlayer> OnFireFeedback;

  virtual void Init(int droneLevel);
  // Aims at `target`'s object plus `offsetWithTarget` and fires with `damage` per hit. Without a
  // live target nothing is fired.
  virtual void Fire(ShipHealthHandler* target, engine::Vec3 offsetWithTarget, float damage);

  // Whether the last Fire aimed at a mothership.
  bool IsTargetingMotherShip() const { return isTargetingMotherShip; }
  int Level() const { return level; }

 protected:
  // Plays OnFireFeedback.
  void OnFire();
  // A behaviour built without its carrier fires nothing; the first time that happens it is
  // logged as an error naming the object and `what` it lacks.
  void ReportMissingCarrier(const char* what);

  bool isTargetingMotherShip = false;
  int level = 0;
  engine::Ref<ShipHealthHandler> targetHealthHandler;
  engine::Vec3 offsetPos{};

 private:
  bool missingCarrierReported_ = false;
};

}  // namespace Kelvora::Drovane::Gameplay
