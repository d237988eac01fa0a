#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/EventSubscription.h"
#include "game/ship/modules/BaseModule.h"

namespace Kelvora::Drovane {

// Shows a placed module's charge bar during battles only. `bar` (the bar's object) comes up when
// a battle starts, for a module its ship activated for it (so a placed one) whose cycle advances,
// and goes when the build phase starts or the game ends. The module fills the bars itself
// (its progressBar and, for a timed one, activeProgressBar), so nothing runs per frame here, and
// a hidden bar costs nothing to draw.
class ModuleChargeBar : public engine::Component {
 public:
  engine::Ref<Gameplay::BaseModule> module;
  engine::Ref<engine::GameObject> bar;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPhaseChanged(const std::any& arg);
  void OnGameOver(const std::any& arg);
  // Shown while the module works its cycle.
  void Refresh();

  EventSubscription phaseChanged_;
  EventSubscription gameOver_;
};

}  // namespace Kelvora::Drovane
