#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/FillBar.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Drovane::Gameplay {

class SpaceShip;

// The working part of a placed shape, one per shape, on the shape's own object. It holds the
// in-match level (raised by merges), the permanent meta level (raised by the player's upgrades),
// the shape id, the owning side and mothership, and the work cycle: while active it charges
// over `Cooldown` seconds and then does its work in OnCycleComplete.
//
// The mothership drives it: Activate when a battle starts, TickTime every battle frame,
// Deactivate when the build phase starts or the game ends. Nothing ticks before Init.
class BaseModule : public engine::Component {
 public:
  // Abstract: only the kinds go on shapes.
  ~BaseModule() override = 0;

  // In-match level; equals the carrying shape's level.
  std::int32_t Level() const { return level_; }
  // Permanent upgrade level of this module type.
  std::int32_t MetaLevel() const { return metaLevel_; }
  // Charge gathered in the current cycle, in seconds.
  float Ticker() const { return ticker; }
  // Between Activate and Deactivate, i.e. during a battle phase.
  bool IsActive() const { return isActive; }
  // Shape type id; also the module's id in the deck, the upgrades and the records.
  std::int32_t ShapeID() const { return shapeID_; }
  // Current cycle length in whole seconds.
  float Cooldown() const { return currentCooldown_; }
  Kelvora::FactionType Faction() const { return faction; }
  // Whether the cycle advances at all; passive kinds clear it in Init.
  bool CanProgress() const { return canProgress; }
  // The owning mothership, not owned; empty until the shape has registered the module.
  SpaceShip* Ship() const { return ship_.get(); }
  void SetShip(SpaceShip* ship);

  // Unrounded cycle length at `lvl`, for display.
  float GetCooldown(int lvl) const { return cooldown.GetValueByLevel(lvl, false); }

  // Called when the shape is placed. For the player the meta level is re-read from the player
  // record (a shape id without an entry reads 0) and handed to SetMetaLevel before the level
  // and the side are known; other sides keep the meta level set before Init.
  virtual void Init(Kelvora::FactionType side, int shapeID, int level);
  // Kinds derive their meta-level values here. Level and faction may not be set yet.
  virtual void SetMetaLevel(int MetaLevel);
  // Merge: raises the level and recomputes the lengths; the running cycle goes on.
  virtual void UpgradeLevel(int value);
  // At most one cycle completes per tick; time beyond the cooldown is dropped.
  virtual void TickTime(float deltaTime);

 protected:
  // The module's work, once per full charge.
  virtual void OnCycleComplete() {}

 public:
  // The battle cycle, not the object's activation (the engine's own hooks are Component's).
  // Starts a fresh cycle from zero.
  virtual void Activate();
  // Stops the cycle and clears the charge.
  virtual void Deactivate();

 protected:
  // Fills `bar` when it is wired.
  static void SetBarFill(const engine::Ref<engine::ui::FillBar>& bar, float fill);

  // Fields; the authored ones are public so the shape catalogue can fill them in.
 private:
  std::int32_t level_ = 0;
  std::int32_t metaLevel_ = 0;

 protected:
  float ticker = 0.0f;
  bool isActive = false;

 public:
  // Authored: cycle length by level.
  DerivativeValue cooldown{1.0f, 0.0f, CalcType::Linear};

 private:
  std::int32_t shapeID_ = 0;

 public:
  // Charge indicator above the module; may be empty.
  engine::Ref<engine::ui::FillBar> progressBar;

 private:
  float currentCooldown_ = 0.0f;

 public:
  // Authored display data for the shape, the cards and the upgrade screens.
  std::string DisplayIcon;  // sprite name in the atlas
  std::string DisplayName;
  std::string DisplayDescription;
  std::string DisplayDesc_Short;

 protected:
  Kelvora::FactionType faction = Kelvora::FactionType::Null;
  bool canProgress = false;

 private:
  engine::Ref<SpaceShip> ship_;
};

}  // namespace Kelvora::Drovane::Gameplay
