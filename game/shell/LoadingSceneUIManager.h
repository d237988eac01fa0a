#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Kelvora::Pelliq {

// The loading screen: a cover over every content scene with the title artwork and a loading bar.
// Its two feedback sequences are authored: closing brings the cover up, opening takes it away.
// They live on objects that stay active, since opening ends by hiding this one.
class LoadingSceneUIManager : public engine::Component {
 public:
  engine::Ref<engine::ui::Slider> progressSlider;
  engine::Ref<engine::ui::RectTransform> titleImage;
  engine::Ref<engine::FeedbackPlayer> closeUIFeedback;
  engine::Ref<engine::FeedbackPlayer> openUIFeedback;

  // Covers the screen; raises EVENT_LOADING_SCREEN_FADED_IN once covered, then calls `callback`.
  // An opening still under way is cut short, so it cannot hide the cover afterwards.
  void PlayClosing(std::function<void()> callback);
  // Uncovers the screen; raises EVENT_LOADING_SCREEN_FADED_OUT once uncovered.
  void PlayOpening();
  void UpdateProgress(float current);

  // Hooks for the authored sequences.
  void RunCloseUIFlow();
  void OnFeedbackComplete();
  void ReEnableUI();
};

}  // namespace Kelvora::Pelliq
