#pragma once

#include <chrono>

namespace engine {

// Seconds on a clock that ignores the game's time scale. In a window it is the real clock; in
// headless runs it is simulated and advanced by each frame's unscaled step, so intervals
// measured on it keep their meaning when a match runs faster than real time.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double Now() const = 0;
  // Called once per frame with the frame's unscaled step.
  virtual void Advance(double seconds) = 0;
};

class RealWallClock final : public WallClock {
 public:
  RealWallClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void Advance(double) override {}

 private:
  std::chrono::steady_clock::time_point start_;
};

class SimulatedWallClock final : public WallClock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) override { now_ += seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace engine
