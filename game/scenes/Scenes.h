#pragma once

#include "engine/core/SceneManager.h"
#include "game/core/SharedTypes.h"

namespace Kelvora {

// Registers the builder of every scene of the game under its build index.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace Kelvora
