#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/core/DerivativeValue.h"
#include "game/ship/modules/BaseModule_Timed.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

class DroneShip;

// A laser's entry in the shape catalogue.
// Its active window ("activeDuration") is read by the catalogue, as every timed kind's is.
struct LaserModuleValues {
  static constexpr std::string_view Kind = "Laser";
  static constexpr bool Timed = true;
  DerivativeValue damagePerTick;  // by meta level
  float range = 1.0f;             // radius of its reach, world units
};

// Burns the nearest enemy drone in its reach with a beam for the length of its active window,
// while a battle is being fought; motherships are never its targets. Drones become targets on coming into its
// reach during a battle, or by standing in it when the battle begins; the nearest is chosen again every
// second tick of the window, so a target that dies is replaced within two ticks.
//
// The damage per tick is damagePerTick at 60 ticks a second, scaled by the tick's length
// (damagePerTick x deltaTime x 60): a window deals damagePerTick x 60 x its length, whatever the
// frame rate.
class Module_LaserShooter : public BaseModule_Timed {
 public:
  void Init(Kelvora::FactionType side, int shapeID, int level) override;
  void SetMetaLevel(int MetaLevel) override;
  // Forgets the targets of earlier battles and takes the drones in its reach now; no beam.
  void Activate() override;
  void Deactivate() override;

  // Current damage per tick at 60 ticks a second.
  float Damage() const { return damage; }
  // Unrounded damage per tick at meta level `lvl`, for the upgrade screens.
  float GetDamage(int lvl) const { return damagePerTick.GetValueByLevel(lvl, false); }
  // The target the beam is on, when it still exists.
  ShipHealthHandler* ClosestDrone() const { return closestDrone.get(); }
  const std::vector<engine::Ref<DroneShip>>& TargetsInRange() const { return targetsInRange; }

  // An enemy drone coming into the reach while the module is active becomes a target.
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Authored: the beam, the point it leaves from (which turns its up axis to the target), the
  // reach and the damage per tick by meta level.
  engine::Ref<engine::LineRenderer> LaserLR;
  engine::Ref<engine::GameObject> laserStartPoint;
  engine::Ref<engine::CircleCollider2D> enemyDetector;
  DerivativeValue damagePerTick;

 protected:
  void OnActiveUpdate(float deltaTime) override;
  // The window is over: the beam goes out.
  void OnCycleComplete() override;

 private:
  void Consider(const engine::Collider2D& other);
  void SortTargets();
  void ClearBeam();

  std::vector<engine::Ref<DroneShip>> targetsInRange;
  engine::Ref<ShipHealthHandler> closestDrone;
  bool sortTargets = true;
  float damage = 0.0f;
};

}  // namespace Kelvora::Drovane::Gameplay
