#include "game/ship/modules/Module_StatModifier.h"

namespace Kelvora::Drovane::Gameplay {

void Module_StatModifier::Init(Kelvora::FactionType faction, int shapeID, int level) {
  BaseModule::Init(faction, shapeID, level);
  canProgress = false;
  StatValue.UpdateBaseValue(BaseValue.GetValueByLevel(MetaLevel(), false));
}

float Module_StatModifier::GetValue(int metaLevel, int lvl) const {
  DerivativeValue value = StatValue.Copy();
  value.UpdateBaseValue(BaseValue.GetValueByLevel(metaLevel, false));
  return value.GetValueByLevel(lvl, false);
}

}  // namespace Kelvora::Drovane::Gameplay
