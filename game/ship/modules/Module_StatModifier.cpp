/*
 * Registers the "StatModifier" kind and computes the bonus such a module gives. The reader turns
 * the stat's name into a StatType, the factory step passes it to the constructor, and Init puts
 * the base for the meta level under StatValue.
 */
#include "game/ship/modules/Module_StatModifier.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/JsonReader.h"
#include "game/core/DerivativeValueReader.h"
#include "game/ship/modules/ModuleKindRegistry.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

StatType ReadStatType(const engine::JsonNode& node) {
  const std::string name = node.AsString();
  if (name == "DamageMultiplier") return StatType::DamageMultiplier;
  if (name == "FireRateMultiplier") return StatType::FireRateMultiplier;
  if (name == "MoveSpeedMultiplier") return StatType::MoveSpeedMultiplier;
  // Fail throws, so no value is returned here; names must match exactly, so "damageMultiplier"
  // ends up here too.
  node.Fail("unknown stat \"" + name +
            "\" (expected DamageMultiplier, FireRateMultiplier or MoveSpeedMultiplier)");
}

StatModifierModuleValues Read(const engine::JsonNode& module, int /*maxLevel*/) {
  return {ReadStatType(module["stat"]), ReadDerivativeValue(module["StatValue"]),
          ReadDerivativeValue(module["BaseValue"])};
}

BaseModule& Add(engine::GameObject& root, const StatModifierModuleValues& values) {
  auto& module = root.AddComponent<Module_StatModifier>(values.Type);
  module.StatValue = values.StatValue;
  module.BaseValue = values.BaseValue;
  return module;
}

const ModuleKindRegistration<StatModifierModuleValues> kStatModifier{
    {"stat", "StatValue", "BaseValue"}, &Read, &Add};

}  // namespace

void Module_StatModifier::Init(Kelvora::FactionType side, int shapeID, int level) {
  // Runs first, so that canProgress = false has the last word and MetaLevel() is read after the
  // base class has been given side and shape.
  BaseModule::Init(side, shapeID, level);
  canProgress = false;
  StatValue.UpdateBaseValue(BaseValue.GetValueByLevel(MetaLevel(), false));
}

float Module_StatModifier::GetValue(int metaLevel, int lvl) const {
  // Works on a copy: the module keeps its own base whatever meta level is asked for.
  DerivativeValue value = StatValue.Copy();
  value.UpdateBaseValue(BaseValue.GetValueByLevel(metaLevel, false));
  return value.GetValueByLevel(lvl, false);
}

}  // namespace Kelvora::Drovane::Gameplay
