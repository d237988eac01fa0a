#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/scenes/InitScene.h"
#include "tools/autoplay/AutoplayPolicy.h"

namespace Kelvora {

// The developer scenes are not part of the game's flow, so they sit apart from its indices.
inline constexpr int kShowcaseSceneIndex = 100;

// Registers the engine showcase and the build sandbox (with its default options).
void RegisterToolScenes(engine::SceneManager& scenes);

// The boot scene with the match autoplayer on it, playing `matches` whole matches and then asking
// the world to quit. Its lines go to `output` (stdout when empty) and number the matches from
// `firstMatchNumber` on. It plays by `policy`, with `deck` as the player's deck when that is not
// empty. The rest of the run's treatment of matches (record mode, replays) is `options`'s.
engine::SceneBuilder AutoplayedInitScene(int matches, std::function<void(const std::string&)> output = {},
                                         int firstMatchNumber = 1,
                                         AutoplayPolicy policy = AutoplayPolicy::Steady(),
                                         std::vector<std::int32_t> deck = {}, InitSceneOptions options = {});

}  // namespace Kelvora
