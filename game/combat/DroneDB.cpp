/*
 * Keeps the drone templates in authored order, looks them up by id with a linear search, and
 * spawns copies already turned towards a target.
 */
#include "game/combat/DroneDB.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Kelvora::Drovane {

// The lambda captures this and reads the definition when a copy is made, so a template must stay
// at its address for as long as its prefab is used.
DroneTemplate::DroneTemplate(DroneDefinition droneDefinition, const DroneBuilder& builder)
    : definition(std::move(droneDefinition)),
      prefab(definition.DisplayName, [this, builder](engine::GameObject& root) -> Gameplay::DroneShip& {
        return builder(root, definition);
      }) {}

Gameplay::DroneShip& DroneTemplate::SpawnFacing(engine::Scene& scene, engine::Vec3 at,
                                                engine::Vec3 target) const {
  constexpr float kRadiansToDegrees = 57.29578f;
  Gameplay::DroneShip& spawned = prefab.Instantiate(scene, at);
  // The nose is the local right axis: a target straight above gives 90 degrees, one straight to
  // the left 180. Depth is ignored.
  spawned.transform().SetLocalRotation(std::atan2(target.y - at.y, target.x - at.x) * kRadiansToDegrees);
  return spawned;
}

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
