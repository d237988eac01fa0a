#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// One running tween, shared by its tweener and the handles that refer to it.
struct TweenState {
  Ref<Object> owner;  // the tween ends silently once this is gone
  Ref<GameObject> object;
  std::string property;
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;
  Ease ease = Ease::Linear;
  bool unscaled = false;
  bool done = false;
  int startFrame = 0;
  std::function<void(float)> apply;  // eased progress
  std::function<void()> onComplete;
};

// Sets the end value and runs the completion once.
void FinishTween(TweenState& tween);
// Ends without completion.
void CancelTween(TweenState& tween);

}  // namespace engine
