/*
 * Turns requests to move, scale or vary a value into tweens run by the world's Tweener, each as a
 * closure from eased progress to a value. Handles hold the shared state weakly, so a call on one
 * whose state has gone does nothing. Cancelling and completing go through the same state, which
 * the Tweener drops on a later Advance.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/Tweener.h"

namespace engine {
namespace {

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  // In floats a + (b - a) may differ from b in the last bits, so the end value is returned as it
  // is.
  return t == 1.0f ? b : a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
  return t == 1.0f ? b : a + (b - a) * t;
}

// Move and MoveLocal pass the same key, which is what makes them replace each other.
constexpr const char* kPosition = "position";
constexpr const char* kScale = "scale";

}  // namespace

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  // A tween that is done never looks at its callback again, so storing one would only keep its
  // captures alive.
  if (auto state = state_.lock(); state && !state->done) state->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (auto state = state_.lock()) state->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto state = state_.lock()) state->delay = seconds;
  return *this;
}

bool TweenHandle::IsActive() const {
  auto state = state_.lock();
  return state && !state->done && state->owner;
}

TweenHandle Tween::Move(Transform& target, Vec3 to, float duration, Ease ease) {
  GameObject& object = target.gameObject();
  // Read now, not at the first step. Cancelling an older tween leaves its value in place, so the
  // new one carries on from there.
  const Vec3 from = target.position();
  // The closure's bare reference to the target is used only while the object exists: Advance and
  // FinishTween test the owner before they call it.
  return Tweener::Of(object.world())
      .Start(object, object, kPosition, duration, ease,
             [&target, from, to](float t) { target.SetPosition(Lerp(from, to, t)); });
}

TweenHandle Tween::MoveLocal(Transform& target, Vec3 to, float duration, Ease ease) {
  GameObject& object = target.gameObject();
  const Vec3 from = target.localPosition();
  return Tweener::Of(object.world())
      .Start(object, object, kPosition, duration, ease,
             [&target, from, to](float t) { target.SetLocalPosition(Lerp(from, to, t)); });
}

TweenHandle Tween::Scale(Transform& target, Vec3 to, float duration, Ease ease) {
  GameObject& object = target.gameObject();
  const Vec3 from = target.localScale();
  return Tweener::Of(object.world())
      .Start(object, object, kScale, duration, ease,
             [&target, from, to](float t) { target.SetLocalScale(Lerp(from, to, t)); });
}

TweenHandle Tween::Float(Component& owner, float from, float to, float duration,
                         std::function<void(float)> apply, Ease ease, std::string_view property) {
  return Tweener::Of(owner.world())
      .Start(owner, owner.gameObject(), std::string(property), duration, ease,
             [from, to, apply = std::move(apply)](float t) {
               if (apply) apply(Lerp(from, to, t));
             });
}

void Tween::Cancel(const TweenHandle& handle) {
  if (auto state = handle.state_.lock()) CancelTween(*state);
}

void Tween::Complete(const TweenHandle& handle) {
  if (auto state = handle.state_.lock()) FinishTween(*state);
}

void Tween::CancelAll(const GameObject& target) {
  if (auto* tweener = target.world().GetSubsystem<Tweener>()) tweener->CancelAll(target);
}

}  // namespace engine
