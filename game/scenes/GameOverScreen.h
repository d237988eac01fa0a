#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace Kelvora::Drovane::Gameplay {
class EnemyAI;
}

namespace Kelvora {

// The game-over screen of the match (UIGameOver) on a full-screen dim, hidden until the match
// ends, with `rounds` markers a side and its chest card template. `placeholderName` is the
// opponent's name until one has been matched, as the match header shows it. Its buttons'
// objects: "Continue Button" (no level gained), "Chest Button" (open the chest) and
// "Chest Continue Button" (after the reveal). It names the recorded game `opponent` replayed.
void BuildGameOverScreen(engine::Scene& scene, int rounds, const std::string& placeholderName,
                         Drovane::Gameplay::EnemyAI& opponent);

}  // namespace Kelvora
