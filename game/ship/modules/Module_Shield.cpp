/*
 * Registers the "Shield" kind and works out shield points from two curves. The meta level picks a
 * base from BaseValue_Shield, that base goes under shieldValue, and the module's level then picks
 * the points from shieldValue.
 */
#include "game/ship/modules/Module_Shield.h"

#include "engine/core/GameObject.h"
#include "engine/storage/JsonReader.h"
#include "game/core/DerivativeValueReader.h"
#include "game/ship/modules/ModuleKindRegistry.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

ShieldModuleValues Read(const engine::JsonNode& module, int /*maxLevel*/) {
  // Both curves have the same type, so their order must follow the struct's fields; swapped, they
  // would still compile.
  return {ReadDerivativeValue(module["shieldValue"]), ReadDerivativeValue(module["BaseValue_Shield"])};
}

BaseModule& Add(engine::GameObject& root, const ShieldModuleValues& values) {
  auto& module = root.AddComponent<Module_Shield>();
  module.shieldValue = values.shieldValue;
  module.BaseValue_Shield = values.BaseValue_Shield;
  return module;
}

const ModuleKindRegistration<ShieldModuleValues> kShield{{"shieldValue", "BaseValue_Shield"}, &Read, &Add};

}  // namespace

void Module_Shield::SetMetaLevel(int MetaLevel) {
  BaseModule::SetMetaLevel(MetaLevel);
  shieldValue.UpdateBaseValue(BaseValue_Shield.GetValueByLevel(MetaLevel, false));
}

float Module_Shield::GetShieldValue(int metaLevel, int lvl) const {
  // A copy takes the new base, so asking about another meta level leaves the module's own curve as
  // it was.
  DerivativeValue value = shieldValue.Copy();
  value.UpdateBaseValue(BaseValue_Shield.GetValueByLevel(metaLevel, false));
  return value.GetValueByLevel(lvl, false);
}

}  // namespace Kelvora::Drovane::Gameplay
