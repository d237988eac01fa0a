/*
 * Plays a feedback sequence with a one-shot completion callback, attached before Play so that a
 * sequence completing at once is still caught.
 */
#include "game/core/FeedbackHelper.h"

#include "engine/core/Log.h"

namespace Kelvora::Helper {

void FeedbackHelper::PlayFeedbackWithCallbackOnce(engine::FeedbackPlayer* feedback,
                                                  std::function<void()> callback) {
  if (feedback == nullptr) {
    engine::Log::Error("FeedbackHelper: no feedback to play; running its callback at once");
    if (callback) callback();
    return;
  }
  engine::ListenerEvent<>& completed = feedback->onComplete();
  // The callback runs before the removal, since dropping the listeners may destroy this closure
  // and its captures.
  completed.AddListener([&completed, callback = std::move(callback)] {
    if (callback) callback();
    completed.RemoveAllListeners();
  });
  feedback->Play();
}

}  // namespace Kelvora::Helper
