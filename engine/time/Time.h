#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/time/WallClock.h"

namespace engine {

// Frame timing of one world. Scaled values follow the time scale (0 freezes them); unscaled
// values and the wall clock do not.
//
// Whatever stops the game (a pause card, a tutorial screen) freezes the clock under a reason of
// its own instead of writing the scale: time stands still while any reason holds, and the scale
// set before (or while frozen) comes back only when the last reason lets go. Two writers of the
// scale would otherwise undo each other.
class Time {
 public:
  explicit Time(std::unique_ptr<WallClock> wallClock);

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled seconds since the world started.
  float time() const { return static_cast<float>(time_); }
  double timePrecise() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimePrecise() const { return unscaledTime_; }
  // 0 while frozen.
  float timeScale() const { return frozen() ? 0.0f : timeScale_; }
  // The scale to run at; while frozen it is kept for when the last reason lets go.
  float runningTimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  // Holding a reason twice is holding it once; releasing one not held does nothing.
  void Freeze(std::string_view reason);
  void Release(std::string_view reason);
  bool frozen() const { return !freezeReasons_.empty(); }
  bool IsFrozenBy(std::string_view reason) const { return freezeReasons_.count(reason) > 0; }
  int frameCount() const { return frameCount_; }

  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  // Longest frame step the game sees; longer frames (a hitch, a debugger stop) are cut to it.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

  // Seconds on the wall clock since the world started.
  double realtimeSinceStartup() const { return wallClock_->Now(); }
  const WallClock& wallClock() const { return *wallClock_; }

  // Starts a frame whose real length was `unscaledSeconds`.
  void BeginFrame(float unscaledSeconds);

 private:
  std::unique_ptr<WallClock> wallClock_;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  std::set<std::string, std::less<>> freezeReasons_;
  int frameCount_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace engine
