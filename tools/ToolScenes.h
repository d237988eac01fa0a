#pragma once

#include <functional>
#include <string>

#include "engine/core/SceneManager.h"

namespace Kelvora {

// The developer scenes are not part of the game's flow, so they sit apart from its indices.
inline constexpr int kShowcaseSceneIndex = 100;

// Registers the engine showcase and the build sandbox (with its default options).
void RegisterToolScenes(engine::SceneManager& scenes);

// The boot scene with the match autoplayer on it, playing `matches` whole matches and then asking
// the world to quit. Its lines go to `output` (stdout when empty) and number the matches from
// `firstMatchNumber` on. With `recordMatches` every match is recorded (BuildInitScene).
engine::SceneBuilder AutoplayedInitScene(int matches, std::function<void(const std::string&)> output = {},
                                         int firstMatchNumber = 1, bool recordMatches = false);

}  // namespace Kelvora
