#pragma once

#include <cstdint>

namespace engine {
class SceneManager;
}

namespace Kelvora {

// Build indices of the game's scenes.
enum class ESceneIndex : std::int32_t { EInitScene = 1, EMainMenu = 2, EGameScene = 3 };

// The engine showcase is not part of the game's flow, so it sits apart from the game's indices.
inline constexpr int kShowcaseSceneIndex = 100;

// Registers the builder of every scene under its build index.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace Kelvora
