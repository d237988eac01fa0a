/*
 * Drives the loading cover by playing its closing and opening sequences and raising an event as
 * each one ends. The callback given to PlayClosing tells the caller that the screen is covered and
 * the content behind it can be changed.
 */
#include "game/shell/LoadingSceneUIManager.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventController.h"
#include "game/core/FeedbackHelper.h"

namespace Kelvora::Pelliq {

using Helper::FeedbackHelper;

void LoadingSceneUIManager::PlayClosing(std::function<void()> callback) {
  if (engine::FeedbackPlayer* opening = openUIFeedback.get(); opening != nullptr && opening->IsPlaying()) {
    opening->Stop();
  }
  // The event goes out before the callback, so listeners hear of the cover before the caller's
  // next work begins.
  FeedbackHelper::PlayFeedbackWithCallbackOnce(closeUIFeedback.get(), [callback = std::move(callback)] {
    EventController::TriggerEvent(EventID::EVENT_LOADING_SCREEN_FADED_IN, std::any());
    if (callback) callback();
  });
}

void LoadingSceneUIManager::PlayOpening() {
  FeedbackHelper::PlayFeedbackWithCallbackOnce(openUIFeedback.get(), [] {
    engine::Log::Info("Loading screen uncovered");
    EventController::TriggerEvent(EventID::EVENT_LOADING_SCREEN_FADED_OUT, std::any());
  });
}

void LoadingSceneUIManager::UpdateProgress(float current) {
  if (engine::ui::Slider* slider = progressSlider.get()) slider->SetValue(current);
}

// Plays the closing sequence without the event and callback that PlayClosing adds.
void LoadingSceneUIManager::RunCloseUIFlow() {
  if (engine::FeedbackPlayer* closing = closeUIFeedback.get()) closing->Play();
}

void LoadingSceneUIManager::OnFeedbackComplete() {
  gameObject().SetActive(false);
}

// The screen's own object is activated last, once the bar is hidden and the title is back at full
// scale.
void LoadingSceneUIManager::ReEnableUI() {
  if (engine::ui::Slider* slider = progressSlider.get()) slider->gameObject().SetActive(false);
  if (engine::ui::RectTransform* title = titleImage.get()) {
    title->gameObject().SetActive(true);
    title->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  }
  gameObject().SetActive(true);
}

}  // namespace Kelvora::Pelliq
