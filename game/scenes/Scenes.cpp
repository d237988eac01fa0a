#include "game/scenes/Scenes.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/InitScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/MatchAutoplayer.h"
#include "game/scenes/SandboxScene.h"
#include "game/scenes/ShowcaseScene.h"

namespace Kelvora {

void RegisterScenes(engine::SceneManager& scenes) {
  scenes.RegisterScene(static_cast<int>(ESceneIndex::EInitScene), "InitScene", BuildInitScene);
  scenes.RegisterScene(static_cast<int>(ESceneIndex::EMainMenu), "MainMenu", BuildMainMenuScene);
  scenes.RegisterScene(static_cast<int>(ESceneIndex::EGameScene), "GameScene", BuildGameScene);
  scenes.RegisterScene(kShowcaseSceneIndex, "ShowcaseScene", BuildShowcaseScene);
  scenes.RegisterScene(kSandboxSceneIndex, "SandboxScene", SandboxSceneBuilder({}));
}

engine::SceneBuilder AutoplayedInitScene(int matches, std::function<void(const std::string&)> output) {
  return [matches, output = std::move(output)](engine::Scene& scene) {
    BuildInitScene(scene);
    auto& autoplayer = scene.CreateObject("Autoplayer").AddComponent<MatchAutoplayer>();
    autoplayer.matches = matches;
    autoplayer.output = output;
  };
}

}  // namespace Kelvora
