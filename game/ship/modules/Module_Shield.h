#pragma once

#include <string_view>

#include "game/core/DerivativeValue.h"
#include "game/ship/modules/BaseModule.h"

namespace Kelvora::Drovane::Gameplay {

// A shield module's entry in the shape catalogue.
struct ShieldModuleValues {
  static constexpr std::string_view Kind = "Shield";
  DerivativeValue shieldValue;       // by level; its base is replaced by BaseValue_Shield
  DerivativeValue BaseValue_Shield;  // by meta level
};

// Passive: the mothership grants its shield points at battle start. Its cycle runs (the bar
// fills and restarts) but completing it does nothing.
class Module_Shield : public BaseModule {
 public:
  void SetMetaLevel(int MetaLevel) override;

  // Shield points at the module's level, for the mothership.
  float GetShieldValue() const { return shieldValue.GetValueByLevel(Level(), false); }
  // Shield points at `metaLevel` and `lvl`, for the upgrade screens.
  float GetShieldValue(int metaLevel, int lvl) const;

  // Authored: growth of the shield by level; its base is replaced by BaseValue_Shield(MetaLevel).
  DerivativeValue shieldValue;
  // Authored: shield base by meta level.
  DerivativeValue BaseValue_Shield;
};

}  // namespace Kelvora::Drovane::Gameplay
