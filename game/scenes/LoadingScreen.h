#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Kelvora::Pelliq {
class LoadingSceneUIManager;
}

namespace Kelvora::Shell {

// The loading screen's drawing order among canvases: above every content scene.
inline constexpr int kLoadingScreenOrder = 1000;

struct LoadingScreen {
  Pelliq::LoadingSceneUIManager* manager = nullptr;
  // The "LOADING" caption, shown until the first content scene has unloaded.
  engine::GameObject* indeterminateLoader = nullptr;
};

// The loading screen: the title artwork as a cover on its own canvas with the loading bar, and
// the two authored sequences. Closing shows the cover with the bar empty and fades it in while
// the title settles to its size; opening fades the cover out while the title drifts larger, then
// hides it. The cover catches every finger while it is up.
LoadingScreen BuildLoadingScreen(engine::Scene& scene);

}  // namespace Kelvora::Shell
