/*
 * Registers the "Warden" kind, whose module holds a multiplier curve and never cycles. The factory
 * step replaces the module's default curve with the one read from the content.
 */
#include "game/ship/modules/Module_Warden.h"

#include "engine/core/GameObject.h"
#include "engine/storage/JsonReader.h"
#include "game/core/DerivativeValueReader.h"
#include "game/ship/modules/ModuleKindRegistry.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

WardenModuleValues Read(const engine::JsonNode& module, int /*maxLevel*/) {
  return {ReadDerivativeValue(module["productionMultiplier"])};
}

BaseModule& Add(engine::GameObject& root, const WardenModuleValues& values) {
  auto& module = root.AddComponent<Module_Warden>();
  module.productionMultiplier = values.productionMultiplier;
  return module;
}

const ModuleKindRegistration<WardenModuleValues> kWarden{{"productionMultiplier"}, &Read, &Add};

}  // namespace

void Module_Warden::Init(Kelvora::FactionType side, int shapeID, int level) {
  BaseModule::Init(side, shapeID, level);
  // Set after the base Init, so nothing done there can switch the cycle back on.
  canProgress = false;
}

}  // namespace Kelvora::Drovane::Gameplay
