#pragma once

#include <string_view>

#include "game/core/DerivativeValue.h"
#include "game/ship/modules/BaseModule.h"

namespace Kelvora::Drovane::Gameplay {

// A repair bay's entry in the shape catalogue.
struct HealingModuleValues {
  static constexpr std::string_view Kind = "Healing";
  DerivativeValue healingAmount;  // by meta level
};

// Repair bay: heals its mothership once per cycle by an amount set by the meta level.
class Module_Healing : public BaseModule {
 public:
  void SetMetaLevel(int MetaLevel) override;

  // Current heal per cycle.
  float HealValue() const { return healValue; }
  // Unrounded heal per cycle at meta level `lvl`, for the upgrade screens.
  float GetHealValue(int lvl) const { return healingAmount.GetValueByLevel(lvl, false); }

  // Authored: heal per cycle by meta level.
  DerivativeValue healingAmount;

 protected:
  void OnCycleComplete() override;

  float healValue = 0.0f;
};

}  // namespace Kelvora::Drovane::Gameplay
