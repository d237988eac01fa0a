#pragma once

#include <string_view>

#include "game/core/DerivativeValue.h"
#include "game/ship/modules/BaseModule.h"
#include "game/ship/modules/StatType.h"

namespace Kelvora::Drovane::Gameplay {

// A stat module's entry in the shape catalogue.
struct StatModifierModuleValues {
  static constexpr std::string_view Kind = "StatModifier";
  StatType Type = StatType::DamageMultiplier;
  DerivativeValue StatValue;  // by level; its base is replaced by BaseValue
  DerivativeValue BaseValue;  // by meta level
};

// Passive: never cycles. At battle start the mothership adds its bonus to the multiplier named
// by Type.
class Module_StatModifier : public BaseModule {
 public:
  explicit Module_StatModifier(StatType type = StatType::DamageMultiplier) : type_(type) {}

  StatType Type() const { return type_; }

  // Stops the cycle and puts the meta-level base (the record's for the player, the preset one
  // for the enemy) under StatValue.
  void Init(Kelvora::FactionType side, int shapeID, int level) override;

  // Bonus at the module's level, for the mothership.
  float GetValue(bool roundToInt) const { return StatValue.GetValueByLevel(Level(), roundToInt); }
  // Unrounded bonus at `metaLevel` and `lvl`, for the upgrade screens.
  float GetValue(int metaLevel, int lvl) const;

 private:
  StatType type_;

 public:
  // Authored: growth of the bonus by level; its base is replaced by BaseValue(MetaLevel).
  DerivativeValue StatValue;
  // Authored: bonus base by meta level.
  DerivativeValue BaseValue;
};

}  // namespace Kelvora::Drovane::Gameplay
