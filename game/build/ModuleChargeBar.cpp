#include "game/build/ModuleChargeBar.h"

#include "game/core/SharedTypes.h"

namespace Kelvora::Drovane {

void ModuleChargeBar::Awake() {
  engine::SetActive(bar, false);
}

void ModuleChargeBar::OnEnable() {
  // Ships activate their modules before the battle is announced and deactivate them before the
  // build phase is, so the module's own state answers at either notice.
  phaseChanged_ = EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                                    Callback::Bind(this, &ModuleChargeBar::OnPhaseChanged));
  gameOver_ = EventSubscription(EventID::EVENT_GAME_OVER, Callback::Bind(this, &ModuleChargeBar::OnGameOver));
  Refresh();
}

void ModuleChargeBar::OnDisable() {
  phaseChanged_.Reset();
  gameOver_.Reset();
}

void ModuleChargeBar::OnPhaseChanged(const std::any& arg) {
  if (std::any_cast<GameplayPhases>(&arg) != nullptr) Refresh();
}

void ModuleChargeBar::OnGameOver(const std::any& arg) {
  // The ships stop their modules on the same notice, in an order of their own.
  if (std::any_cast<bool>(&arg) != nullptr) engine::SetActive(bar, false);
}

void ModuleChargeBar::Refresh() {
  const Gameplay::BaseModule* working = module.get();
  engine::SetActive(bar, working != nullptr && working->IsActive() && working->CanProgress());
}

}  // namespace Kelvora::Drovane
