#pragma once

#include "game/ship/modules/BaseModule.h"

namespace Kelvora::Drovane::Gameplay {

// A module with an active window between the full charge and the completion: charge ->
// OnActiveStateStart -> OnActiveUpdate on every tick of the window, the last one included ->
// OnCycleComplete -> charge again. The charge bar is not redrawn during the window, so it stays
// full until the first charging tick after it.
class BaseModule_Timed : public BaseModule {
 public:
  // Abstract: only the kinds go on shapes.
  ~BaseModule_Timed() override = 0;

  // Time spent in the current window, in seconds.
  float ActiveTimer() const { return activeTimer; }
  bool IsInActiveState() const { return isInActiveState; }
  // Current window length in whole seconds.
  float ActiveStateDuration() const { return activeStateDuration; }

  // Unrounded window length at `lvl`, for display.
  float GetActivetime(int lvl) const { return activeDuration.GetValueByLevel(lvl, false); }

  void Init(Kelvora::FactionType side, int shapeID, int level) override;
  void UpgradeLevel(int value) override;
  void TickTime(float deltaTime) override;
  void Activate() override;
  void Deactivate() override;

 protected:
  virtual void OnActiveStateStart() {}
  virtual void OnActiveUpdate(float /*deltaTime*/) {}

 public:
  // Authored: window length by level.
  DerivativeValue activeDuration{1.0f, 0.0f, CalcType::Linear};
  // Window indicator, drains from full to empty; may be empty.
  engine::Ref<engine::ui::FillBar> activeProgressBar;

 protected:
  float activeTimer = 0.0f;
  bool isInActiveState = false;
  float activeStateDuration = 0.0f;
};

}  // namespace Kelvora::Drovane::Gameplay
