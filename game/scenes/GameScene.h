#pragma once

namespace engine {
class Scene;
}

namespace Kelvora {

// The game scene. The match is not built yet, so it says so and offers the way back: a MENU
// button that requests the main menu.
void BuildGameScene(engine::Scene& scene);

}  // namespace Kelvora
