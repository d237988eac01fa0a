#pragma once

#include <functional>
#include <memory>

#include "engine/core/SceneManager.h"
#include "game/core/ILoadingEvent.h"

namespace Kelvora::Pelliq {

// A loading step that loads one scene asynchronously, with its activation held back until the
// load is ready. One loader per scene load.
class MenuSceneLoader final : public ILoadingEvent {
 public:
  // A held-back load waits at this progress once it is ready.
  static constexpr float kReadyProgress = 0.9f;

  MenuSceneLoader(engine::SceneManager& scenes, int sceneIndex, bool showImmediately,
                  engine::LoadSceneMode sceneMode);

  // Starts the load; the callback runs once it is done (see OnProcessComplete).
  void StartProcess(std::function<void()> CompleteCallback) override;
  // Lets a scene that is shown immediately activate. Its callback then waits for the scene to be
  // active, so the steps after this one find it on screen; otherwise it runs at once. Runs once,
  // however often a ready load is polled.
  void OnProcessComplete() override;
  // The load's progress, 0 before it starts; a poll that finds the load ready completes the step.
  float Progress() override;

  int sceneIndex() const { return sceneIndex_; }
  bool showImmediately() const { return showImmediately_; }
  engine::LoadSceneMode sceneMode() const { return sceneMode_; }

 private:
  engine::SceneManager& scenes_;
  const int sceneIndex_;
  const bool showImmediately_;
  const engine::LoadSceneMode sceneMode_;
  std::shared_ptr<engine::AsyncOperation> progressOperation_;
  std::function<void()> completeParentAction_;
  bool complete_ = false;
};

}  // namespace Kelvora::Pelliq
