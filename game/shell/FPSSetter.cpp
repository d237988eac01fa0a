/*
 * Passes DesiredFPS to the world in Awake; later changes to the field are not picked up here.
 */
#include "game/shell/FPSSetter.h"

#include "engine/core/World.h"

namespace Kelvora {

void FPSSetter::Awake() {
  world().SetTargetFrameRate(DesiredFPS);
}

}  // namespace Kelvora
