#pragma once

#include "game/core/SharedTypes.h"

namespace engine {
class SceneManager;
}

namespace Kelvora {

// The engine showcase is not part of the game's flow, so it sits apart from the game's indices.
inline constexpr int kShowcaseSceneIndex = 100;

// Registers the builder of every scene under its build index.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace Kelvora
