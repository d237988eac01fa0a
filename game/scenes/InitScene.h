#pragma once

namespace engine {
class Scene;
}

namespace Kelvora {

// The first scene, loaded for the whole run: the boot and scene-change driver, the loading
// screen, the configuration registry (from content/config.json) and the screen timer. A bad
// config file throws engine::ContentError naming the field before any object is made.
void BuildInitScene(engine::Scene& scene);

}  // namespace Kelvora
