#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

Time::Time(std::unique_ptr<WallClock> wallClock) : wallClock_(std::move(wallClock)) {}

void Time::BeginFrame(float unscaledSeconds) {
  wallClock_->Advance(unscaledSeconds);
  unscaledDeltaTime_ = std::clamp(unscaledSeconds, 0.0f, maximumDeltaTime_);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace engine
