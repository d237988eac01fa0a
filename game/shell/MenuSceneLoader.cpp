/*
 * Loads a scene with its activation held back and reports completion through a callback. Nothing
 * here runs on a timer: a poll of Progress is what notices a ready load and completes the step.
 */
#include "game/shell/MenuSceneLoader.h"

namespace Kelvora::Pelliq {

MenuSceneLoader::MenuSceneLoader(engine::SceneManager& scenes, int sceneIndex, bool showImmediately,
                                 engine::LoadSceneMode sceneMode)
    : scenes_(scenes), sceneIndex_(sceneIndex), showImmediately_(showImmediately), sceneMode_(sceneMode) {}

void MenuSceneLoader::StartProcess(std::function<void()> CompleteCallback) {
  completeParentAction_ = std::move(CompleteCallback);
  complete_ = false;
  progressOperation_ = scenes_.LoadSceneAsync(sceneIndex_, sceneMode_);
  if (progressOperation_) progressOperation_->allowSceneActivation = false;
}

float MenuSceneLoader::Progress() {
  if (!progressOperation_) return 0.0f;
  const float progress = progressOperation_->progress();
  if (progress >= kReadyProgress) OnProcessComplete();
  return progress;
}

void MenuSceneLoader::OnProcessComplete() {
  if (complete_) return;
  // Set before the callback runs, so a poll made from inside it cannot complete the step twice.
  complete_ = true;
  // The lambda below captures this copy and not the loader, so the callback does not depend on the
  // loader still existing when the scene activates.
  std::function<void()> callback = completeParentAction_;
  if (showImmediately_ && progressOperation_) {
    progressOperation_->allowSceneActivation = true;
    // The scene is built on the next frame; the operation reports it then.
    progressOperation_->OnCompleted([callback = std::move(callback)] {
      if (callback) callback();
    });
    return;
  }
  if (callback) callback();
}

}  // namespace Kelvora::Pelliq
