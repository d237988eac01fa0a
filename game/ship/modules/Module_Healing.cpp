#include "game/ship/modules/Module_Healing.h"

#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {

void Module_Healing::SetMetaLevel(int MetaLevel) {
  BaseModule::SetMetaLevel(MetaLevel);
  healValue = healingAmount.GetValueByLevel(MetaLevel, false);
}

void Module_Healing::OnCycleComplete() {
  if (!isActive) return;
  SpaceShip* ship = Ship();
  if (ship == nullptr) return;
  if (ShipHealthHandler* health = ship->HealthHandler()) health->Heal(healValue);
}

}  // namespace Kelvora::Drovane::Gameplay
