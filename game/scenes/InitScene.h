#pragma once

namespace engine {
class Scene;
}

namespace Kelvora {

// The first scene: a title card on deep space while the game starts up.
void BuildInitScene(engine::Scene& scene);

}  // namespace Kelvora
