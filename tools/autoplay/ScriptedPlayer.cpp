/*
 * Searches the object tree under each root of the loaded scenes for scripted players and collects
 * the progress text of those not yet finished, so a caller can tell a cut-short run from a
 * complete one.
 */
#include "tools/autoplay/ScriptedPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace Kelvora {

std::vector<std::string> UnfinishedScripts(engine::World& world) {
  std::vector<std::string> unfinished;
  engine::SceneManager& scenes = world.scenes();
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    engine::Scene& scene = scenes.GetSceneAt(i);
    for (std::size_t r = 0; r < scene.rootCount(); ++r) {
      for (const ScriptedPlayer* player : scene.GetRoot(r).GetComponentsInChildren<ScriptedPlayer>(true)) {
        if (!player->finished()) unfinished.push_back(player->Progress());
      }
    }
  }
  return unfinished;
}

}  // namespace Kelvora
