/*
 * Registers a builder function for each of the init, main menu and game scenes, under its
 * ESceneIndex value cast to int, so renumbering that enum changes the build indices.
 */
#include "game/scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/InitScene.h"
#include "game/scenes/MainMenuScene.h"

namespace Kelvora {

void RegisterScenes(engine::SceneManager& scenes) {
  scenes.RegisterScene(static_cast<int>(ESceneIndex::EInitScene), "InitScene",
                       [](engine::Scene& scene) { BuildInitScene(scene); });
  scenes.RegisterScene(static_cast<int>(ESceneIndex::EMainMenu), "MainMenu", BuildMainMenuScene);
  scenes.RegisterScene(static_cast<int>(ESceneIndex::EGameScene), "GameScene", BuildGameScene);
}

}  // namespace Kelvora
