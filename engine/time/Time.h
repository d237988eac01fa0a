#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine {

// Frame timing of one world. Scaled values follow the time scale (0 freezes them); unscaled
// values and the wall clock do not. Every value advances with the frames the world is stepped,
// in a window as in a headless run, never with the machine's own clock: a match read off these
// clocks plays out the same wherever and however fast it runs.
//
// Whatever stops the game (a pause card, a tutorial screen) freezes the clock under a reason of
// its own instead of writing the scale: time stands still while any reason holds, and the scale
// set before (or while frozen) comes back only when the last reason lets go. Two writers of the
// scale would otherwise undo each other.
class Time {
 public:
  Time() = default;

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

  // Seconds on the wall clock since the world started: the sum of the frames' unscaled steps,
  // not cut to maximumDeltaTime, so intervals measured on it keep their meaning at any speed.
  double realtimeSinceStartup() const { return wallClock_; }

  // Starts a frame whose real length was `unscaledSeconds`.
  void BeginFrame(float unscaledSeconds);

  // Puts the clock where it stood at some earlier moment (a replay before it starts its match),
  // so that everything measured from here comes out to the same bits. The last frame's steps
  // stay; the next frame sets them. Waits and delayed destroys taken before keep their due times.
  void Restore(int frameCount, double time, double unscaledTime, double wallClock);

 private:
  double wallClock_ = 0.0;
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
