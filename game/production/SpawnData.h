#pragma once

#include "engine/core/Object.h"

namespace Kelvora::Drovane {

struct DroneTemplate;

namespace Gameplay {

class UICardHolder;

// One drone type's card in the player's unit production: the drones waiting on it, and the
// level they are released at.
struct SpawnData {
  // The template; cards match drone types by its identity.
  const DroneTemplate* Drone = nullptr;
  // Drones allotted and waiting for a tap.
  int SpawnCount = 0;
  engine::Ref<UICardHolder> CardHolder;
  // The meta level of the module that made the card.
  int DroneLevel = 0;
};

}  // namespace Gameplay
}  // namespace Kelvora::Drovane
