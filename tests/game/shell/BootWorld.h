#pragma once

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "game/core/EventController.h"
#include "game/core/SharedTypes.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/shell/AnalyticsFileBackend.h"
#include "game/shell/GameInitManager.h"
#include "game/shell/UIFTUEController.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestWorld.h"

namespace kelvora_test {

// Notes the shell's events in the order they are raised, while it exists.
class ShellEventLog {
 public:
  ShellEventLog() {
    Listen(EventID::EVENT_LOADING_SCREEN_FADED_IN, &ShellEventLog::OnFadedIn);
    Listen(EventID::EVENT_LOADING_SCREEN_FADED_OUT, &ShellEventLog::OnFadedOut);
    Listen(EventID::EVENT_APPLICATION_QUIT, &ShellEventLog::OnQuit);
  }
  ~ShellEventLog() {
    for (const auto& [event, method] : listened_)
      EventController::StopListening(event, Callback::Bind(this, method));
  }
  ShellEventLog(const ShellEventLog&) = delete;
  ShellEventLog& operator=(const ShellEventLog&) = delete;

  int Count(const std::string& name) const {
    int count = 0;
    for (const std::string& entry : entries) count += entry == name ? 1 : 0;
    return count;
  }

  std::vector<std::string> entries;
  // Runs as each event is noted, for checks at that very moment.
  std::function<void(const std::string&)> onEvent;

 private:
  using Method = void (ShellEventLog::*)(const std::any&);
  void Listen(EventID event, Method method) {
    EventController::StartListening(event, Callback::Bind(this, method), 0);
    listened_.emplace_back(event, method);
  }
  void Note(std::string name, const std::any& arg) {
    if (arg.has_value()) name += " (with an argument)";
    entries.push_back(name);
    if (onEvent) onEvent(name);
  }
  void OnFadedIn(const std::any& arg) { Note("faded in", arg); }
  void OnFadedOut(const std::any& arg) { Note("faded out", arg); }
  void OnQuit(const std::any& arg) { Note("quit", arg); }

  std::vector<std::pair<EventID, Method>> listened_;
};

// A world set up like the application's (renderer with a headless backend, touch input, the
// interface raycaster, physics, audio), with the game's scenes registered and the data folder (with the
// analytics file) in a temporary folder. Boot() loads the init scene in place of the harness' own scene.
struct BootWorld {
  BootWorld() : input(test.world()) {
    env.Set("KELVORA_DATA_DIR", data.path().c_str());
    // Reports go to the temporary data folder too, never to a file the caller's environment names.
    env.Set(Kelvora::Shell::AnalyticsFileBackend::kEnvironmentVariable, nullptr);
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    engine::World& world = test.world();
    world.AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
    world.AddSubsystem<engine::UiRaycaster>();
    world.AddSubsystem<engine::PhysicsWorld>();
    // Silent, as in a headless run: it still keeps the book of what plays.
    world.AddSubsystem<engine::AudioSystem>();
    Kelvora::RegisterScenes(world.scenes());
  }
  ~BootWorld() { Kelvora::Pelliq::GameDataManager::ResetInstance(); }

  engine::SceneManager& scenes() { return test.world().scenes(); }

  // Loads the init scene alone; the boot starts with its first frame.
  engine::Scene& LoadInitScene() {
    return scenes().LoadScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene),
                              engine::LoadSceneMode::Single);
  }
  // Loads the init scene and steps until the loading screen has uncovered the menu.
  void Boot() {
    LoadInitScene();
    StepUntilFadedOut();
  }
  void StepUntilFadedOut() {
    const int before = events.Count("faded out");
    ASSERT_GT(test.StepUntil([&] { return events.Count("faded out") > before; }, 600), 0)
        << "the loading screen never uncovered";
  }

  Kelvora::Pelliq::GameInitManager& manager() {
    engine::Scene* init = scenes().FindByBuildIndex(static_cast<int>(Kelvora::ESceneIndex::EInitScene));
    for (std::size_t i = 0; init != nullptr && i < init->rootCount(); ++i) {
      if (auto* found = init->GetRoot(i).GetComponent<Kelvora::Pelliq::GameInitManager>()) return *found;
    }
    throw std::logic_error("the init scene has no GameInitManager");
  }
  bool IsLoaded(Kelvora::ESceneIndex index) {
    return scenes().FindByBuildIndex(static_cast<int>(index)) != nullptr;
  }

  engine::Scene& Loaded(Kelvora::ESceneIndex index) {
    engine::Scene* scene = scenes().FindByBuildIndex(static_cast<int>(index));
    if (scene == nullptr) throw std::logic_error("scene not loaded");
    return *scene;
  }
  // The first object called `name` in a loaded scene, depth first; null when there is none.
  engine::GameObject* Find(Kelvora::ESceneIndex index, const std::string& name) {
    struct Search {
      static engine::GameObject* In(engine::GameObject& object, const std::string& name) {
        if (object.name() == name) return &object;
        for (std::size_t i = 0; i < object.childCount(); ++i) {
          if (engine::GameObject* found = In(object.GetChild(i), name)) return found;
        }
        return nullptr;
      }
    };
    const engine::Scene& scene = Loaded(index);
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
      if (engine::GameObject* found = Search::In(scene.GetRoot(i), name)) return found;
    }
    return nullptr;
  }
  // Taps the middle of a button of a loaded scene through the touch input.
  void Tap(Kelvora::ESceneIndex index, const std::string& button) {
    engine::GameObject* object = Find(index, button);
    ASSERT_NE(object, nullptr) << button;
    ASSERT_NE(object->GetComponent<engine::ui::Button>(), nullptr) << button;
    const engine::CanvasRect rect = object->GetComponent<engine::ui::RectTransform>()->canvasRect();
    input.Tap(0, {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f}, engine::TouchSpace::Canvas);
  }

  // Closes the tutorial screen that is up, as a player would (its close button), and steps until
  // it is gone; nothing when none is up.
  void CloseTutorial() {
    const Kelvora::Shell::UIFTUEController* tutorial = Kelvora::Shell::UIFTUEController::Instance();
    if (tutorial == nullptr || !tutorial->IsShowing()) return;
    Tap(Kelvora::ESceneIndex::EInitScene, Kelvora::kTutorialCloseButton);
    ASSERT_GT(test.StepUntil([&] { return !tutorial->IsShowing(); }, 60), 0) << "the tutorial did not close";
  }

  // Steps until `condition` holds and returns the frames taken (-1 when it never did), closing each
  // tutorial screen that opens on the way, as a player who reads it would.
  int StepUntilReading(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      test.Step();
      if (condition()) return frame;
      CloseTutorial();
    }
    return -1;
  }

  static void Request(Kelvora::ESceneIndex index) {
    EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any(index));
  }

  TempDir data;
  EnvGuard env;
  ShellEventLog events;
  TestWorld test;
  engine::InputScript input;  // adds the touch input
};

}  // namespace kelvora_test
