/*
 * Moves a component between live and dormant and passes its routine calls on to the world.
 * Activate, Deactivate and SetEnabled end in GoLive or GoDormant, which keep live_, the world's
 * live list and the OnEnable and OnDisable hooks in step. Starting a routine or a delayed call
 * needs a live component.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
  return gameObject_->transform();
}
Scene& Component::scene() const {
  return gameObject_->scene();
}
World& Component::world() const {
  return gameObject_->world();
}
Time& Component::time() const {
  return world().time();
}

// The flag is stored even while the object is inactive; Activate reads it when the object wakes.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_->activeInHierarchy() || destroyed_) return;
  if (enabled) {
    GoLive();
  } else {
    GoDormant();
  }
}

void Component::Activate() {
  if (destroyed_) return;
  if (!awoken_) {
    // Set before the hook, so an Awake that turns the object off and on again is not run twice.
    awoken_ = true;
    Awake();
    if (!gameObject_->activeInHierarchy()) return;  // Awake deactivated the object
  }
  if (enabled_) GoLive();
}

void Component::Deactivate() {
  if (live_) GoDormant();
}

void Component::GoLive() {
  if (live_) return;
  // Set before OnEnable, so the hook can already start routines, or disable the component and have
  // it go dormant.
  live_ = true;
  world().AddLive(*this);
  OnEnable();
}

void Component::GoDormant() {
  if (!live_) return;
  live_ = false;
  world().RemoveLive(*this);
  OnDisable();
  world().routines().StopAll(*this);
}

void Component::SetTicking(FrameHook hook, bool ticking) {
  // Nothing to do if the class lacks the hook or it is already in the asked state: with resting_
  // 0, true returns here, while false goes on and sets the bit.
  if ((frameHooks_ & hook) == 0 || ((resting_ & hook) == 0) == ticking) return;
  if (live_) world().SetTicking(*this, hook, ticking);
  resting_ = ticking ? resting_ & ~hook : resting_ | hook;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!live_) {
    Log::Error("Routine not started: component on \"{}\" is not active and enabled", gameObject_->name());
    return {};
  }
  return world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  world().routines().StopAll(*this);
}

namespace {
// Both parameters are taken by value, so they live in the coroutine's frame across the wait, after
// Invoke has returned.
Routine DelayedCall(float delay, std::function<void()> action) {
  co_await WaitSeconds(delay);
  action();
}
}  // namespace

void Component::Invoke(const std::string& name, float delay, std::function<void()> action) {
  if (!live_) {
    Log::Error("Invoke \"{}\" ignored: component on \"{}\" is not active and enabled", name,
               gameObject_->name());
    return;
  }
  world().routines().Start(*this, DelayedCall(delay, std::move(action)), name);
}

void Component::CancelInvoke(const std::string& name) {
  world().routines().StopNamed(*this, name);
}

bool Component::IsInvoking(const std::string& name) const {
  return world().routines().IsRunningNamed(*this, name);
}

}  // namespace engine
