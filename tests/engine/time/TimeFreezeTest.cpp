#include <gtest/gtest.h>

#include "engine/time/Time.h"

namespace {

constexpr const char* kPause = "pause";
constexpr const char* kTutorial = "tutorial";

// Two holders of the clock let go in either order: it runs again only once both have, at the
// scale it had before.
TEST(TimeFreeze, RunsAgainOnlyWhenTheLastReasonLetsGoInEitherOrder) {
  for (const bool pauseLetsGoFirst : {true, false}) {
    SCOPED_TRACE(pauseLetsGoFirst ? "pause lets go first" : "tutorial lets go first");
    engine::Time time;
    time.SetTimeScale(2.0f);
    time.Freeze(kPause);
    time.Freeze(kTutorial);
    time.Release(pauseLetsGoFirst ? kPause : kTutorial);
    EXPECT_TRUE(time.frozen());
    time.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
    time.Release(pauseLetsGoFirst ? kTutorial : kPause);
    EXPECT_FALSE(time.frozen());
    EXPECT_FLOAT_EQ(time.timeScale(), 2.0f);
    time.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.2f);
  }
}

// A scale set while frozen (a speed control) waits for the thaw; a reason held twice is let go
// at once, one never held changes nothing.
TEST(TimeFreeze, KeepsAScaleSetWhileFrozenAndCountsEachReasonOnce) {
  engine::Time time;
  time.Freeze(kPause);
  time.Freeze(kPause);
  time.SetTimeScale(3.0f);
  EXPECT_FLOAT_EQ(time.timeScale(), 0.0f);
  time.Release(kTutorial);
  EXPECT_TRUE(time.frozen());
  time.Release(kPause);
  EXPECT_FALSE(time.frozen());
  EXPECT_FLOAT_EQ(time.timeScale(), 3.0f);
}

}  // namespace
