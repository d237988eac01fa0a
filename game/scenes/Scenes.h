#pragma once

#include <functional>
#include <string>

#include "engine/core/SceneManager.h"
#include "game/core/SharedTypes.h"

namespace Kelvora {

// The engine showcase is not part of the game's flow, so it sits apart from the game's indices.
inline constexpr int kShowcaseSceneIndex = 100;

// Registers the builder of every scene under its build index.
void RegisterScenes(engine::SceneManager& scenes);

// The boot scene with the match autoplayer on it, playing `matches` whole matches and then asking
// the world to quit. Its lines go to `output` (stdout when empty).
engine::SceneBuilder AutoplayedInitScene(int matches, std::function<void(const std::string&)> output = {});

}  // namespace Kelvora
