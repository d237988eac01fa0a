#include "engine/time/FixedStepper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FixedStepper;

constexpr double kStep = 1.0 / 60.0;

// Frame lengths repeated in turn until `seconds` of real time have passed; the steps due in all.
int StepsOver(FixedStepper& stepper, const std::vector<double>& lengths, double seconds, int speed = 1) {
  int steps = 0;
  double elapsed = 0.0;
  for (std::size_t i = 0; elapsed < seconds - 1e-9; ++i) {
    const double length = lengths[i % lengths.size()];
    elapsed += length;
    steps += stepper.Advance(length, speed);
  }
  return steps;
}

// Whatever the frame rate, a second of real time is sixty steps, a sixtieth of a second each,
// and speed n makes n times as many.
TEST(FixedStepper, MakesTheSameStepsPerSecondAtAnyFrameRateAndSpeed) {
  struct Case {
    const char* name;
    std::vector<double> lengths;
    int speed;
    int steps;  // over three seconds
  };
  const Case cases[] = {
      {"60 Hz", {1.0 / 60.0}, 1, 180},
      {"30 Hz", {1.0 / 30.0}, 1, 180},
      {"144 Hz", {1.0 / 144.0}, 1, 180},
      {"jittered",
       {1.0 / 60.0 + 0.004, 1.0 / 60.0 - 0.006, 1.0 / 60.0 + 0.0075, 1.0 / 60.0 - 0.0055},
       1,
       180},
      {"uneven, with an empty frame", {0.001, 0.031, 0.0, 0.0003, 0.0177}, 1, 180},
      {"60 Hz at 2x", {1.0 / 60.0}, 2, 360},
      {"144 Hz at 4x", {1.0 / 144.0}, 4, 720},
      {"jittered at 8x",
       {1.0 / 60.0 + 0.004, 1.0 / 60.0 - 0.006, 1.0 / 60.0 + 0.0075, 1.0 / 60.0 - 0.0055},
       8,
       1440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedStepper stepper(kStep);
    const int steps = StepsOver(stepper, c.lengths, 3.0, c.speed);
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(steps * kStep / c.speed, 3.0, 1e-9);
    EXPECT_NEAR(stepper.banked(), 0.0, 1e-6);
  }
}

// A step comes due once half of it is owed; the rest, ahead or behind, carries over. A paced
// loop's frames a little shorter and longer than a step still make one step each.
TEST(FixedStepper, RoundsToWholeStepsAndCarriesTheRest) {
  FixedStepper stepper(kStep);
  EXPECT_EQ(stepper.Advance(kStep * 0.4), 0);
  EXPECT_EQ(stepper.Advance(kStep * 0.4), 1);
  EXPECT_NEAR(stepper.banked(), -0.2, 1e-9);
  EXPECT_EQ(stepper.Advance(kStep * 1.5), 1);
  EXPECT_NEAR(stepper.banked(), 0.3, 1e-9);
  // Time going backwards owes nothing and takes nothing back.
  EXPECT_EQ(stepper.Advance(-1.0), 0);
  EXPECT_NEAR(stepper.banked(), 0.3, 1e-9);
  stepper.Reset();
  EXPECT_EQ(stepper.banked(), 0.0);
  EXPECT_EQ(stepper.Advance(kStep * 0.45), 0);
  stepper.Reset();

  const double jitter[] = {0.98, 1.03, 0.97, 1.02, 0.99, 1.04, 0.96, 1.01};
  for (double length : jitter) EXPECT_EQ(stepper.Advance(kStep * length), 1) << length;
}

// After a hitch at most four steps per unit of speed come due; the rest is dropped, and the
// frames after it run at the normal pace again.
TEST(FixedStepper, CapsTheStepsAfterAHitchAndDropsTheBacklog) {
  struct Case {
    double hitch;
    int speed;
    int due;
  };
  const Case cases[] = {{0.5, 1, 4}, {0.5, 2, 8}, {0.5, 4, 16}, {4.0 / 60.0, 1, 4}, {10.0, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hitch << " s at speed " << c.speed);
    FixedStepper stepper(kStep);
    EXPECT_EQ(stepper.Advance(c.hitch, c.speed), c.due);
    EXPECT_NEAR(stepper.banked(), 0.0, 1e-6);
    EXPECT_EQ(StepsOver(stepper, {1.0 / 60.0}, 1.0, c.speed), 60 * c.speed);
  }
}

}  // namespace
