#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

Time::Time(std::unique_ptr<WallClock> wallClock) : wallClock_(std::move(wallClock)) {}

void Time::BeginFrame(float unscaledSeconds) {
  wallClock_->Advance(unscaledSeconds);
  unscaledDeltaTime_ = std::clamp(unscaledSeconds, 0.0f, maximumDeltaTime_);
  deltaTime_ = unscaledDeltaTime_ * timeScale();
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::Freeze(std::string_view reason) {
  if (!IsFrozenBy(reason)) freezeReasons_.emplace(reason);
}

void Time::Release(std::string_view reason) {
  if (const auto held = freezeReasons_.find(reason); held != freezeReasons_.end()) freezeReasons_.erase(held);
}

}  // namespace engine
