#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace {

// The wall clock is the sum of the frames' unscaled steps: it runs while frozen and is not cut
// to the longest step, while the unscaled time is.
TEST(Time, WallClockAdvancesWithTheFramesOnly) {
  engine::Time time;
  time.BeginFrame(1.0f / 60.0f);
  time.Freeze("pause");
  time.BeginFrame(1.0f / 60.0f);
  time.BeginFrame(1.0f);
  EXPECT_EQ(time.frameCount(), 3);
  EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 2.0 * static_cast<double>(1.0f / 60.0f) + 1.0);
  EXPECT_FLOAT_EQ(time.time(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(time.unscaledTime(), 2.0f / 60.0f + time.maximumDeltaTime());
}

// A clock put back where another stood goes on exactly as that one did: same bits, frame by frame.
TEST(Time, RestoredClockGoesOnLikeTheOneItCopies) {
  engine::Time original;
  original.SetTimeScale(0.5f);
  for (int i = 0; i < 200; ++i) original.BeginFrame(1.0f / 60.0f);

  engine::Time restored;
  restored.BeginFrame(0.25f);
  restored.SetTimeScale(0.5f);
  restored.Restore(original.frameCount(), original.timePrecise(), original.unscaledTimePrecise(),
                   original.realtimeSinceStartup());
  EXPECT_EQ(restored.frameCount(), 200);
  EXPECT_EQ(restored.timePrecise(), original.timePrecise());
  EXPECT_EQ(restored.realtimeSinceStartup(), original.realtimeSinceStartup());
  for (int i = 0; i < 50; ++i) {
    original.BeginFrame(1.0f / 60.0f);
    restored.BeginFrame(1.0f / 60.0f);
  }
  EXPECT_EQ(restored.frameCount(), original.frameCount());
  EXPECT_EQ(restored.timePrecise(), original.timePrecise());
  EXPECT_EQ(restored.unscaledTimePrecise(), original.unscaledTimePrecise());
  EXPECT_EQ(restored.realtimeSinceStartup(), original.realtimeSinceStartup());
  EXPECT_EQ(restored.deltaTime(), original.deltaTime());
}

}  // namespace
