/*
 * Registers the "Healing" kind and heals the module's ship each time a cycle completes. The
 * factory step puts the authored curve on the module, SetMetaLevel turns it into one amount, and
 * OnCycleComplete hands that amount to the ship's health handler.
 */
#include "game/ship/modules/Module_Healing.h"

#include "engine/core/GameObject.h"
#include "engine/storage/JsonReader.h"
#include "game/core/DerivativeValueReader.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/ModuleKindRegistry.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

HealingModuleValues Read(const engine::JsonNode& module, int /*maxLevel*/) {
  return {ReadDerivativeValue(module["healingAmount"])};
}

BaseModule& Add(engine::GameObject& root, const HealingModuleValues& values) {
  auto& module = root.AddComponent<Module_Healing>();
  module.healingAmount = values.healingAmount;
  return module;
}

const ModuleKindRegistration<HealingModuleValues> kHealing{{"healingAmount"}, &Read, &Add};

}  // namespace

void Module_Healing::SetMetaLevel(int MetaLevel) {
  BaseModule::SetMetaLevel(MetaLevel);
  healValue = healingAmount.GetValueByLevel(MetaLevel, false);
}

// Heals nothing while inactive, without a ship or without a health handler; before the first
// SetMetaLevel the amount is 0.
void Module_Healing::OnCycleComplete() {
  if (!isActive) return;
  SpaceShip* ship = Ship();
  if (ship == nullptr) return;
  if (ShipHealthHandler* health = ship->HealthHandler()) health->Heal(healValue);
}

}  // namespace Kelvora::Drovane::Gameplay
