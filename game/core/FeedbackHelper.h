#pragma once

#include <functional>

#include "engine/feedback/FeedbackPlayer.h"

namespace Kelvora::Helper {

class FeedbackHelper {
 public:
  // Plays `feedback` and calls `callback` once, when the sequence completes. On completion every
  // listener that code added to the sequence is removed (authored ones stay), so two calls
  // before the first completion both run at that completion. Without a sequence the callback
  // runs at once, so that flows waiting on it do not stall.
  static void PlayFeedbackWithCallbackOnce(engine::FeedbackPlayer* feedback, std::function<void()> callback);
};

}  // namespace Kelvora::Helper
