#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Component;
class GameObject;
class Transform;
struct TweenState;

// Refers to a started tween; harmless once the tween has ended or its world has gone.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Runs once when the tween reaches its end or is completed early; never when it is cancelled
  // or its target is destroyed. Replaces an earlier callback.
  TweenHandle& OnComplete(std::function<void()> callback);
  // Runs on unscaled time, so it moves while the time scale is 0.
  TweenHandle& SetUnscaled(bool unscaled = true);
  // Holds the tween at its start value for `seconds` before it begins to move.
  TweenHandle& SetDelay(float seconds);

  // Still running: not finished, cancelled or ended with its target.
  bool IsActive() const;

 private:
  friend class Tween;
  friend class Tweener;
  explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

  std::weak_ptr<TweenState> state_;
};

// Values that move towards a target over a duration, on scaled time unless asked otherwise.
//
// A tween starts from the value it finds when it is created and first moves on the next frame's
// Update (a hidden object of the persistent scene advances all tweens of a world once per frame),
// whether or not its target is active. On its last frame it sets the end value exactly. It ends
// silently when its target is destroyed. A newer tween of the same target and property cancels
// the older one (no completion): Move and MoveLocal share the position, Scale the local scale;
// Float tweens compete only when they name the same property on the same owner.
class Tween {
 public:
  // World position.
  static TweenHandle Move(Transform& target, Vec3 to, float duration, Ease ease = Ease::OutQuad);
  static TweenHandle MoveLocal(Transform& target, Vec3 to, float duration, Ease ease = Ease::OutQuad);
  // Local scale.
  static TweenHandle Scale(Transform& target, Vec3 to, float duration, Ease ease = Ease::OutQuad);
  // Any value: `apply` receives the value each frame while `owner` exists.
  static TweenHandle Float(Component& owner, float from, float to, float duration,
                           std::function<void(float)> apply, Ease ease = Ease::OutQuad,
                           std::string_view property = {});

  // Stops where it is, without completion.
  static void Cancel(const TweenHandle& handle);
  // Jumps to the end value and runs the completion.
  static void Complete(const TweenHandle& handle);
  // Cancels every tween of the object and of its components.
  static void CancelAll(const GameObject& target);
};

}  // namespace engine
