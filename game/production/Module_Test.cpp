/*
 * A ship module that turns finished cycles into drones for the player. When content loads, Read
 * checks the module's fields and Add copies them onto a new component. In play, Init and Activate
 * resolve droneId to a template, TickTime shows the progress on a card, and each completed cycle
 * asks the PlayerUnitSpawner for a drone.
 */
#include "game/production/Module_Test.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/DroneDB.h"
#include "game/core/ContentFields.h"
#include "game/core/DerivativeValueReader.h"
#include "game/core/SOReferenceProvider.h"
#include "game/production/PlayerUnitSpawner.h"
#include "game/ship/modules/ModuleKindRegistry.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

// Far above the shipped caps (7 at most).
constexpr int kMaxPopLimit = 100;

UnitModuleValues Read(const engine::JsonNode& module, int maxLevel) {
  UnitModuleValues values;
  const engine::JsonNode cap = module["MaxPopLimit"];
  values.MaxPopLimit = ReadDerivativeValue(cap);
  // A cap that rounds to 0 would count its first drone and never put it on the card.
  for (int level = 1; level <= maxLevel; ++level) {
    const float value = values.MaxPopLimit.GetValueByLevel(level, true);
    // Written as a negated comparison so that NaN fails as well.
    if (!(value >= 1.0f) || value > static_cast<float>(kMaxPopLimit)) {
      cap.Fail("must allow 1 to " + std::to_string(kMaxPopLimit) + " drones at level " +
               std::to_string(level));
    }
  }
  // Checked against the drone catalogue with the other references of the content.
  values.droneId = ReadIntAtLeast(module, "droneId", 0);
  return values;
}

BaseModule& Add(engine::GameObject& root, const UnitModuleValues& values) {
  auto& module = root.AddComponent<Module_Test>();
  module.MaxPopLimit = values.MaxPopLimit;
  module.droneId = values.droneId;
  return module;
}

const ModuleKindRegistration<UnitModuleValues> kUnit{
    {"MaxPopLimit", "droneId"}, &Read, &Add, {{"droneId", ModuleReferenceKind::Drone}}};

}  // namespace

void Module_Test::FindDrone() {
  // The template stays null when the registry, its drone list or the id is missing.
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const DroneDB* drones = registry != nullptr ? registry->DronesDB() : nullptr;
  droneShip_ = drones != nullptr ? drones->GetDroneByID(droneId) : nullptr;
}

void Module_Test::Init(Kelvora::FactionType side, int shapeID, int level) {
  BaseModule::Init(side, shapeID, level);
  FindDrone();
}

void Module_Test::Activate() {
  BaseModule::Activate();
  // Tries again in case the lookup in Init found nothing.
  if (droneShip_ == nullptr) FindDrone();
  // Cleared before the early return, so a module that isn't the player's keeps no card from an
  // earlier activation.
  card_.reset();
  if (faction != Kelvora::FactionType::Player) return;
  if (PlayerUnitSpawner* producer = PlayerUnitSpawner::Instance())
    card_ = producer->GetFillerForDrone(droneShip_, *this);
}

void Module_Test::TickTime(float deltaTime) {
  BaseModule::TickTime(deltaTime);
  // The filler gets the elapsed share of the cycle: a ticker of 1.5 with a cooldown of 6 gives
  // 0.25.
  if (UICardHolder* card = card_.get(); card != nullptr && isActive)
    card->UpdateFiller(*this, ticker / Cooldown());
}

void Module_Test::OnCycleComplete() {
  // Enemy modules may complete cycles too, but allot nothing here.
  if (!isActive || faction != Kelvora::FactionType::Player) return;
  if (PlayerUnitSpawner* producer = PlayerUnitSpawner::Instance()) producer->AllotNewDrone(droneShip_, *this);
}

}  // namespace Kelvora::Drovane::Gameplay
