/*
 * Registers the developer scenes under their indices and makes a builder that adds a match
 * autoplayer to the boot scene. Scenes are built only when their builder runs.
 */
#include "tools/ToolScenes.h"

#include <utility>

#include "engine/core/Scene.h"
#include "game/scenes/InitScene.h"
#include "tools/autoplay/MatchAutoplayer.h"
#include "tools/sandbox/SandboxScene.h"
#include "tools/showcase/ShowcaseScene.h"

namespace Kelvora {

void RegisterToolScenes(engine::SceneManager& scenes) {
  scenes.RegisterScene(kShowcaseSceneIndex, "ShowcaseScene",
                       [](engine::Scene& scene) { BuildShowcaseScene(scene, ShowcaseFile()); });
  scenes.RegisterScene(kSandboxSceneIndex, "SandboxScene", SandboxSceneBuilder({}));
}

engine::SceneBuilder AutoplayedInitScene(int matches, std::function<void(const std::string&)> output,
                                         int firstMatchNumber, AutoplayPolicy policy,
                                         std::vector<std::int32_t> deck, InitSceneOptions options) {
  // These two parameters replace whatever `options` held for them.
  options.matchLines = std::move(output);
  options.firstMatchNumber = firstMatchNumber;
  // Everything is captured by value, so the builder can run long after this call has returned. The
  // policy and deck are copied into each autoplayer, which leaves the builder fit to run again.
  return [matches, firstMatchNumber, policy = std::move(policy), deck = std::move(deck),
          options = std::move(options)](engine::Scene& scene) {
    BuildInitScene(scene, options);
    auto& autoplayer = scene.CreateObject("Autoplayer").AddComponent<MatchAutoplayer>();
    autoplayer.matches = matches;
    autoplayer.firstMatchNumber = firstMatchNumber;
    autoplayer.policy = policy;
    autoplayer.chosenDeck = deck;
  };
}

}  // namespace Kelvora
