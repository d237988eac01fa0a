/*
 * Replaces the plain cycle with two alternating stages, charging and an active window, chosen by
 * isInActiveState. One tick advances only one stage, so time left over at a switch is not carried
 * into the next.
 */
#include "game/ship/modules/BaseModule_Timed.h"

namespace Kelvora::Drovane::Gameplay {

BaseModule_Timed::~BaseModule_Timed() = default;

void BaseModule_Timed::Init(Kelvora::FactionType side, int shapeID, int level) {
  BaseModule::Init(side, shapeID, level);
  activeStateDuration = activeDuration.GetValueByLevel(level, true);
}

void BaseModule_Timed::UpgradeLevel(int value) {
  // The base call comes first because Level() must already be raised when the window length is
  // looked up.
  BaseModule::UpgradeLevel(value);
  activeStateDuration = activeDuration.GetValueByLevel(Level(), true);
}

void BaseModule_Timed::TickTime(float deltaTime) {
  if (!isActive || !canProgress) return;
  if (isInActiveState) {
    activeTimer += deltaTime;
    // Drains as time passes: one second into a 4-second window shows 0.75.
    SetBarFill(activeProgressBar, 1.0f - activeTimer / activeStateDuration);
    OnActiveUpdate(deltaTime);
    if (activeTimer >= activeStateDuration) {
      // The state is reset before OnCycleComplete, so the work already sees a closed window and an
      // empty charge.
      isInActiveState = false;
      ticker = 0.0f;
      SetBarFill(activeProgressBar, 0.0f);
      OnCycleComplete();
    }
    return;
  }
  ticker += deltaTime;
  SetBarFill(progressBar, ticker / Cooldown());
  if (ticker >= Cooldown()) {
    activeTimer = 0.0f;
    isInActiveState = true;
    OnActiveStateStart();
  }
}

void BaseModule_Timed::Activate() {
  BaseModule::Activate();
  isInActiveState = false;
}

void BaseModule_Timed::Deactivate() {
  BaseModule::Deactivate();
  isInActiveState = false;
  activeTimer = 0.0f;
}

}  // namespace Kelvora::Drovane::Gameplay
