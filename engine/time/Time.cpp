/*
 * Advances the clocks once per frame: wallClock_ takes the raw frame length, unscaledTime_ the
 * length clamped to between zero and maximumDeltaTime_, and time_ that clamped length times the
 * time scale.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float unscaledSeconds) {
  wallClock_ += unscaledSeconds;
  unscaledDeltaTime_ = std::clamp(unscaledSeconds, 0.0f, maximumDeltaTime_);
  deltaTime_ = unscaledDeltaTime_ * timeScale();
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::Restore(int frameCount, double time, double unscaledTime, double wallClock) {
  frameCount_ = frameCount;
  time_ = time;
  unscaledTime_ = unscaledTime;
  wallClock_ = wallClock;
}

void Time::Freeze(std::string_view reason) {
  // A reason already held is not added again, so one Release drops it.
  if (!IsFrozenBy(reason)) freezeReasons_.emplace(reason);
}

void Time::Release(std::string_view reason) {
  if (const auto held = freezeReasons_.find(reason); held != freezeReasons_.end()) freezeReasons_.erase(held);
}

}  // namespace engine
