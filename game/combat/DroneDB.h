#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "game/combat/DroneDefinition.h"
#include "game/combat/DroneShip.h"

namespace Kelvora::Drovane {

// Fills a fresh object with a drone of the given type and returns its DroneShip. The catalogue
// does not know how drones are built or drawn; its loader decides (see DroneFactory).
using DroneBuilder =
    std::function<Gameplay::DroneShip&(engine::GameObject& root, const DroneDefinition& definition)>;

// One drone type: its authored definition and the template that makes copies of it. The
// template's address is its identity (unit cards match drones by it).
struct DroneTemplate {
  DroneTemplate(DroneDefinition droneDefinition, const DroneBuilder& builder);

  int DroneID() const { return definition.DroneID; }
  // A copy at `at` in `scene`, turned about the depth axis to face `target`; not yet Init.
  Gameplay::DroneShip& SpawnFacing(engine::Scene& scene, engine::Vec3 at, engine::Vec3 target) const;

  DroneDefinition definition;
  engine::Prefab<Gameplay::DroneShip> prefab;
};

// The authored catalogue of every drone type, reached through the configuration registry as
// DronesDB. Ids are expected to be unique; where they are not, the first template wins.
class DroneDB {
 public:
  DroneDB(std::vector<DroneDefinition> definitions, const DroneBuilder& builder);
  DroneDB(const DroneDB&) = delete;
  DroneDB& operator=(const DroneDB&) = delete;

  // The registry's loading step calls it; there is nothing to prepare.
  void Init() {}

  // Every template, in authored order; the addresses stay valid as long as the catalogue.
  const std::deque<DroneTemplate>& Drones() const { return drones_; }
  // The first template with `id`; none, with an error in the log, when there is no such drone.
  const DroneTemplate* GetDroneByID(int id) const;

 private:
  // A deque: templates are neither copied nor moved, since a prefab's address is its identity.
  std::deque<DroneTemplate> drones_;
};

}  // namespace Kelvora::Drovane
