#pragma once

#include <any>
#include <deque>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/EventSubscription.h"
#include "game/core/ILoadingEvent.h"
#include "game/shell/LoadingSceneUIManager.h"

namespace engine {
class GameObject;
}

namespace Kelvora::Pelliq {

// Boots the game and serves every scene change, from the init scene, which stays loaded for the
// whole run. Boot: sets the frame rate, installs the save services and runs the loading steps one
// after another behind the loading screen, the last of which leaves the main menu on screen. A
// scene change (EVENT_LOAD_SCENE_REQUEST with a boxed ESceneIndex) covers the screen, unloads the
// content scene, loads the requested one additively and uncovers the screen.
//
// The component's update is the per-frame part of a load: it polls the active step and drives
// the loading bar, and it switches itself off one frame after the bar has reached 1.
class GameInitManager : public engine::Component {
 public:
  engine::Ref<LoadingSceneUIManager> loadingSceneUIManager;
  // A busy indicator, hidden once the previous content scene has finished unloading.
  engine::Ref<engine::GameObject> indeterminateLoader;

  static constexpr int kTargetFrameRate = 60;

  // Appends a step to the queue of the load under way (or of the boot, before it starts).
  void AddToLoadingQueue(std::shared_ptr<ILoadingEvent> step);
  // A step that is a component of a scene object; the queue does not own it.
  void AddToLoadingQueue(ILoadingEvent& step);

  // Runs when the active step reports that it is done.
  void OnLoadingEventComplete();

  ILoadingEvent* activeEvent() const { return activeEvent_.get(); }
  std::size_t queuedStepCount() const { return loadingEvents_.size(); }
  float progress() const { return progress_; }
  float totalProgress() const { return totalProgress_; }
  bool frameSkipFlagPostLoad() const { return frameSkipFlagPostLoad_; }
  // From the start of a closing sequence until the queue of that load has run empty.
  bool isLoading() const { return loading_; }

  // The loading bar's value. With no active step it is progress / totalProgress, which is 1 once
  // a load has finished. While a step is active it counts the steps done so far plus the active
  // step's own progress, and stays just below 1, since the bar reaching 1 ends the per-frame
  // update that polls the step.
  float BarValue(float activeStepProgress) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void InstallSaveServices();
  void BuildBootQueue();
  void LoadSceneRequested(const std::any& arg);
  void PlayClosing(std::function<void()> callback);
  void BeginLoad(float totalProgress);
  void StartStep(std::shared_ptr<ILoadingEvent> step);
  void RunNextStep();

  std::deque<std::shared_ptr<ILoadingEvent>> loadingEvents_;
  std::shared_ptr<ILoadingEvent> activeEvent_;
  float progress_ = 0.0f;
  float totalProgress_ = 0.0f;
  int completedSteps_ = 0;
  bool frameSkipFlagPostLoad_ = false;
  bool loading_ = false;
  // Kept for the whole run; both go with the component.
  EventSubscription sceneRequests_;
  engine::Connection quitting_;
};

}  // namespace Kelvora::Pelliq
