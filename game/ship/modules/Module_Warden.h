#pragma once

#include <string_view>

#include "game/core/DerivativeValue.h"
#include "game/ship/modules/BaseModule.h"

namespace Kelvora::Drovane::Gameplay {

// A production module's entry in the shape catalogue.
struct WardenModuleValues {
  static constexpr std::string_view Kind = "Warden";
  DerivativeValue productionMultiplier;  // by level
};

// Passive production module: never cycles. Its multiplier at its level raises the ship's tick
// scale by (multiplier - 1).
class Module_Warden : public BaseModule {
 public:
  void Init(Kelvora::FactionType side, int shapeID, int level) override;

  // Unrounded multiplier at `lvl`; -1 reads the module's own level.
  float GetProductionMultiplier(int lvl = -1) const {
    return productionMultiplier.GetValueByLevel(lvl == -1 ? Level() : lvl, false);
  }

  // Authored: production multiplier by level.
  DerivativeValue productionMultiplier{1.0f, 0.0f, CalcType::Linear};
};

}  // namespace Kelvora::Drovane::Gameplay
