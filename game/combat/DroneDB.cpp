#include "game/combat/DroneDB.h"

#include <utility>

#include "engine/core/Log.h"

namespace Kelvora::Drovane {

DroneTemplate::DroneTemplate(DroneDefinition droneDefinition, const DroneBuilder& builder)
    : definition(std::move(droneDefinition)),
      prefab(definition.DisplayName, [this, builder](engine::GameObject& root) -> Gameplay::DroneShip& {
        return builder(root, definition);
      }) {}

DroneDB::DroneDB(std::vector<DroneDefinition> definitions, const DroneBuilder& builder) {
  for (DroneDefinition& definition : definitions) drones_.emplace_back(std::move(definition), builder);
}

const DroneTemplate* DroneDB::GetDroneByID(int id) const {
  for (const DroneTemplate& drone : drones_) {
    if (drone.DroneID() == id) return &drone;
  }
  engine::Log::Error("Drone with ID {} not found in DroneDB.", id);
  return nullptr;
}

}  // namespace Kelvora::Drovane
