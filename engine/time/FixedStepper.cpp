#include "engine/time/FixedStepper.h"

#include <cmath>

namespace engine {
namespace {

// Frame lengths that add up to half steps may fall short of them by a rounding error; they still
// make their steps.
constexpr double kStepTolerance = 1e-6;

}  // namespace

FixedStepper::FixedStepper(double stepSeconds) : stepSeconds_(stepSeconds) {}

int FixedStepper::Advance(double realSeconds, int speed) {
  if (speed < 1) speed = 1;
  if (stepSeconds_ <= 0.0) return 0;
  if (realSeconds > 0.0) banked_ += realSeconds / stepSeconds_ * speed;
  const double whole = std::floor(banked_ + 0.5 + kStepTolerance);
  const double cap = static_cast<double>(kMaxStepsBehind) * speed;
  if (whole > cap) {
    banked_ = 0.0;
    return static_cast<int>(cap);
  }
  banked_ -= whole;
  return static_cast<int>(whole);
}

}  // namespace engine
