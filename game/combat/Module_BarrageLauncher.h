#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "game/core/DerivativeValue.h"
#include "game/ship/modules/BaseModule.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

// A barrage launcher's entry in the shape catalogue.
struct BarrageModuleValues {
  static constexpr std::string_view Kind = "Barrage";
  int BarrageCount = 1;    // missiles a cycle
  DerivativeValue damage;  // of each missile, by meta level
  float range = 1.0f;      // radius of its reach, world units
  std::string missile;     // the missile it fires, by its id in the weapon catalogue
};

// Fires a volley of BarrageCount homing missiles each cycle at the enemies (drones and the
// mothership) that came into its reach during the battle, spread round robin over them in the
// order they came; a cycle with no live target, or once the battle is decided, fires nothing.
// What stood in its reach when the battle began counts as come in then. A target that leaves
// the reach stays a target until it dies or is gone.
class Module_BarrageLauncher : public BaseModule {
 public:
  void SetMetaLevel(int MetaLevel) override;
  // Forgets the targets of earlier battles and takes those in its reach now; turns the launch
  // points toward the other side.
  void Activate() override;

  // Current missile damage.
  float Dmg() const { return dmg; }
  // Unrounded missile damage at meta level `lvl`, for the upgrade screens.
  float GetDamageVal(int lvl) const { return damage.GetValueByLevel(lvl, false); }
  // The targets in the order they came, the dead and gone included until the next volley.
  const std::vector<engine::Ref<ShipHealthHandler>>& TargetsInRange() const { return targetsInRange; }

  // An enemy coming into the reach while the module is active becomes a target.
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Authored: missiles a cycle, one launch point each (a missile leaves with its point's
  // position and rotation), the missile (resolved in the registry's weapon catalogue when it is
  // fired), its damage by meta level, the feedback played for each missile and the reach.
  int BarrageCount = 1;
  std::vector<engine::Ref<engine::GameObject>> rocketLaunchPoints;
  std::string missile;
  DerivativeValue damage;
  engine::Ref<engine::FeedbackPlayer> OnFire;
  engine::Ref<engine::CircleCollider2D> range;

 protected:
  void OnCycleComplete() override;

 private:
  void Consider(const engine::Collider2D& other);

  std::vector<engine::Ref<ShipHealthHandler>> targetsInRange;
  float dmg = 0.0f;
};

}  // namespace Kelvora::Drovane::Gameplay
