#include "game/ship/modules/Module_Shield.h"

namespace Kelvora::Drovane::Gameplay {

void Module_Shield::SetMetaLevel(int MetaLevel) {
  BaseModule::SetMetaLevel(MetaLevel);
  shieldValue.UpdateBaseValue(BaseValue_Shield.GetValueByLevel(MetaLevel, false));
}

float Module_Shield::GetShieldValue(int metaLevel, int lvl) const {
  DerivativeValue value = shieldValue.Copy();
  value.UpdateBaseValue(BaseValue_Shield.GetValueByLevel(metaLevel, false));
  return value.GetValueByLevel(lvl, false);
}

}  // namespace Kelvora::Drovane::Gameplay
