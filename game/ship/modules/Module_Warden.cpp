#include "game/ship/modules/Module_Warden.h"

namespace Kelvora::Drovane::Gameplay {

void Module_Warden::Init(Kelvora::FactionType faction, int shapeID, int level) {
  BaseModule::Init(faction, shapeID, level);
  canProgress = false;
}

}  // namespace Kelvora::Drovane::Gameplay
