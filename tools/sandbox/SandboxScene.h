#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

class CellsUnlocker;
class ShapeManager;

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Kelvora {

namespace Drovane::Gameplay {
class SpaceShip;
}

// The build sandbox stands apart from the game's flow, like the showcase.
inline constexpr int kSandboxSceneIndex = 101;

struct SandboxOptions {
  // Plays a fixed sequence of touches (place, merge, unlock, sell) and prints the outcome.
  bool scripted = false;
  // Asks the world to quit once the scripted sequence has been reported.
  bool quitWhenScriptEnds = false;
};

// The pieces of a built sandbox, on its "Sandbox" object: what the script and the checks reach.
class SandboxDirector : public engine::Component {
 public:
  engine::Ref<ShapeManager> hand;
  engine::Ref<Drovane::Gameplay::SpaceShip> ship;
  engine::Ref<engine::GameObject> recycler;
  std::vector<engine::Ref<CellsUnlocker>> unlockers;
  engine::Ref<engine::ui::Button> rerollButton;
  engine::Ref<engine::ui::Button> newHandButton;
  // Where the buttons are on the reference canvas (centres).
  engine::Vec2 rerollButtonCentre;
  engine::Vec2 newHandButtonCentre;

  // Announces the build phase (lock-panel prices show), sets the hand up and deals it.
  void Start() override;

  // The coins, then every shape on the grid (id, name, level, cell of its first square), one a
  // line, in grid order.
  std::string Report() const;
};

// A build-phase playground on one portrait screen, made from the content folder: the player's
// ship with its lock panels, the hand with reroll and a free new hand, the recycle area, the
// coin balance and the held module's panel. The world needs a PhysicsWorld and touch input.
// A bad content file throws engine::ContentError before anything is made.
void BuildSandboxScene(engine::Scene& scene, const SandboxOptions& options = {});

// The sandbox's scene builder with `options`, for the scene manager.
engine::SceneBuilder SandboxSceneBuilder(SandboxOptions options);

// The director of a built sandbox among `scene`'s roots, or null.
SandboxDirector* FindSandboxDirector(engine::Scene& scene);

}  // namespace Kelvora
