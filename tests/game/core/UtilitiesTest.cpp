/*
 * Checks small helpers for formatting, chance, shuffling, geometry, pausable waiting and pointer
 * hits. Many tests walk a table of inputs and expected results, so a new case is one more row. The
 * random helpers depend on a process-wide generator, which the tests seed first to get repeatable
 * results. The waiting and pointer tests build their own world and step or change it by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/UiRaycaster.h"
#include "game/core/Utilities.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Kelvora::Utilities;

TEST(Utilities, FormatsTimeAsMinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* expected;
  };
  // Minutes wrap at 60 and hours are dropped: 7325 s is 122 min 5 s, and 122 % 60 gives 02:05.
  // Division truncates towards zero, so both parts of a negative time can carry the sign: INT_MIN
  // is -35791394 min and -8 s, and -35791394 % 60 is -14.
  const Case cases[] = {
      {0, "00:00"},    {59, "00:59"},    {60, "01:00"},        {75, "01:15"},
      {3599, "59:59"}, {3600, "00:00"},  {3661, "01:01"},      {7325, "02:05"},
      {-5, "00:-05"},  {-75, "-01:-15"}, {INT_MIN, "-14:-08"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utilities::GetFormattedTimeMinutes(c.seconds), c.expected) << c.seconds;
}

TEST(Utilities, FormatsLargeCurrency) {
  struct Case {
    long long value;
    const char* symbol;
    const char* expected;
  };
  // 1250: 1.25 rounds half away from zero. 1050: 1.05f is 1.04999995, but the float is first
  // taken to seven significant digits (1.050000), so it rounds up as well.
  const Case cases[] = {
      {0, "$", "$0"},           {999, "$", "$999"},           {-5, "$", "$-5"},
      {-1500, "$", "$-1500"},   {1000, "$", "$1K"},           {1500, "$", "$1.5K"},
      {1250, "$", "$1.3K"},     {1049, "$", "$1K"},           {1050, "$", "$1.1K"},
      {1940, "$", "$1.9K"},     {999999, "$", "$1000K"},      {1000000, "$", "$1M"},
      {1999999, "$", "$2M"},    {2000000, "$", "$2M"},        {2345678, "$", "$2.3M"},
      {1000000000, "$", "$1B"}, {1550000000, "$", "$1.6B"},   {LLONG_MAX, "$", "$9223372000B"},
      {1500, "", "1.5K"},       {1500, "Gold ", "Gold 1.5K"},
  };
  // Values under 1000, negative ones included, stay plain. The unit is chosen before rounding, so
  // 999999 becomes 999.999 thousand and then 1000K, not 1M. A tenth of zero is dropped, as in $2M.
  for (const Case& c : cases) {
    EXPECT_EQ(Utilities::FormatLargeCurrency(c.value, c.symbol), c.expected) << c.value;
  }
}

TEST(Utilities, FormatsNumbersInShortestGeneralForm) {
  struct Case {
    float value;
    const char* expected;
  };
  // Each result has just enough digits to tell the float from its neighbours, so a third ends in
  // 34. Very large and very small values switch to an exponent of at least two digits.
  const Case cases[] = {
      {-25.0f, "-25"},
      {12.5f, "12.5"},
      {0.1f, "0.1"},
      {0.0f, "0"},
      {100000.0f, "100000"},
      {-0.25f, "-0.25"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {1e20f, "1E+20"},
      {1e-7f, "1E-07"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utilities::FormatNumber(c.value), c.expected) << c.value;
}

TEST(Utilities, CheckProbabilityRejectsOutOfRangeAndHonoursTheBounds) {
  engine::LogCapture log;
  const float rejected[] = {-0.1f, 1.1f, -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::infinity()};
  for (float probability : rejected) EXPECT_FALSE(Utilities::CheckProbability(probability)) << probability;
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Probability must be between 0 and 1."), 4);

  engine::Random::Seed(99);
  int never = 0;
  int always = 0;
  int half = 0;
  constexpr int kDraws = 1000;
  for (int i = 0; i < kDraws; ++i) {
    never += Utilities::CheckProbability(0.0f) ? 1 : 0;
    always += Utilities::CheckProbability(1.0f) ? 1 : 0;
    half += Utilities::CheckProbability(0.5f) ? 1 : 0;
  }
  EXPECT_EQ(never, 0);
  EXPECT_EQ(always, kDraws);
  // For 1000 fair draws the standard deviation is about 16, so 400 to 600 leaves over six
  // deviations on either side, and the fixed seed repeats the same draws.
  EXPECT_GT(half, 400);
  EXPECT_LT(half, 600);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 4) << "valid probabilities log nothing";
}

TEST(Utilities, ShuffleReordersACopyAndRepeatsUnderASeed) {
  std::vector<int> items;
  for (int i = 0; i < 20; ++i) items.push_back(i);
  const std::vector<int> original = items;

  engine::Random::Seed(1234);
  const std::vector<int> first = Utilities::Shuffle(items);
  EXPECT_EQ(items, original) << "the input is left alone";
  EXPECT_NE(first, original);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, original) << "every item kept once";
  EXPECT_NE(Utilities::Shuffle(items), first) << "the next shuffle draws a new order";

  // Draws on the shared generator do not disturb the seeds handed to shuffles.
  engine::Random::Seed(1234);
  for (int i = 0; i < 5; ++i) engine::Random::Shared().NextDouble();
  EXPECT_EQ(Utilities::Shuffle(items), first);

  const std::vector<std::string> words = {"a", "b", "c"};
  std::vector<std::string> shuffledWords = Utilities::Shuffle(words);
  std::sort(shuffledWords.begin(), shuffledWords.end());
  EXPECT_EQ(shuffledWords, words);
  EXPECT_TRUE(Utilities::Shuffle(std::vector<int>{}).empty());
}

TEST(Utilities, BezierCurve) {
  const Vec3 p0{0.0f, 0.0f, 0.0f};
  const Vec3 p1{1.0f, 2.0f, 0.0f};
  const Vec3 p2{2.0f, 0.0f, 4.0f};
  struct Case {
    float t;
    Vec3 expected;
  };
  // The weights are (1-t)^2, 2(1-t)t and t^2. At 0.5 they are 0.25, 0.5 and 0.25, so y = 0.5 * 2 =
  // 1. At 2 they are 1, -4 and 4, so x = -4 + 8 = 4, y = -8 and z = 16.
  const Case cases[] = {
      {0.0f, p0}, {1.0f, p2}, {0.5f, {1.0f, 1.0f, 1.0f}}, {2.0f, {4.0f, -8.0f, 16.0f}},  // t is not clamped
  };
  for (const Case& c : cases) EXPECT_EQ(Utilities::GetPointOnBezierCurve(p0, p1, p2, c.t), c.expected) << c.t;

  // The first two terms are summed before the third: (1e8 - 1e8) + 1, not 1e8 + (-1e8 + 1).
  const Vec3 point = Utilities::GetPointOnBezierCurve({4e8f, 0.0f}, {-2e8f, 0.0f}, {4.0f, 0.0f}, 0.5f);
  // Floats near 1e8 lie 8 apart, so -1e8 + 1 rounds back to -1e8 and the other order would give 0.
  EXPECT_EQ(point.x, 1.0f);
}

TEST(Utilities, DistancesBetweenPointsAndObjects) {
  EXPECT_EQ(Utilities::Distance(Vec3{1.0f, 2.0f, 3.0f}, Vec3{4.0f, 6.0f, 3.0f}), 5.0f);
  EXPECT_EQ(Utilities::DistanceSquared(Vec3{1.0f, 2.0f, 3.0f}, Vec3{4.0f, 6.0f, 3.0f}), 25.0f);

  kelvora_test::TestWorld test;
  engine::GameObject& parent = test.CreateObject("Parent");
  parent.transform().SetPosition({1.0f, 1.0f, 0.0f});
  engine::GameObject& child = parent.CreateChild("Child");
  child.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});  // world (1, 4)
  engine::GameObject& other = test.CreateObject("Other");
  other.transform().SetPosition({4.0f, 0.0f, 0.0f});
  // World positions count, not local ones: (1, 4) and (4, 0) are 3 and 4 apart, hence 5.
  EXPECT_FLOAT_EQ(Utilities::Distance(child, other), 5.0f);
  EXPECT_FLOAT_EQ(Utilities::DistanceSquared(child, other), 25.0f);
  EXPECT_FLOAT_EQ(Utilities::Distance(parent, other), std::sqrt(10.0f));
}

// Waits through Utilities::WaitForUnpaused from its Start and notes the frame it finished in.
class Waiter : public engine::Component {
 public:
  Waiter(float delay, std::vector<int> pausedFrames, bool withPauseCheck)
      : delay_(delay), pausedFrames_(std::move(pausedFrames)), withPauseCheck_(withPauseCheck) {}
  void Start() override { StartRoutine(Wait()); }
  int finishedFrame = -1;

 private:
  engine::Routine Wait() {
    // Stays empty without a pause check. Calling an empty std::function throws, so that case shows
    // that the helper accepts one. As a local of the coroutine it lives on across the wait.
    std::function<bool()> isPaused;
    if (withPauseCheck_) {
      isPaused = [this] {
        return std::find(pausedFrames_.begin(), pausedFrames_.end(), time().frameCount()) !=
               pausedFrames_.end();
      };
    }
    co_await Utilities::WaitForUnpaused(delay_, isPaused);
    finishedFrame = time().frameCount();
  }

  float delay_;
  std::vector<int> pausedFrames_;
  bool withPauseCheck_;
};

TEST(Utilities, WaitForUnpausedCountsUnpausedFrames) {
  struct Case {
    const char* name;
    float delay;
    std::vector<int> pausedFrames;
    bool withPauseCheck;
    int finishedFrame;  // the waiter starts in frame 1
  };
  // Frames of a quarter second; the frame the wait starts in counts.
  const Case cases[] = {
      {"negative delay ends at once", -1.0f, {}, true, 1},
      {"zero delay ends on the next frame", 0.0f, {}, true, 2},
      {"half a second waits three frames", 0.5f, {}, true, 4},
      {"an empty pause check never pauses", 0.5f, {}, false, 4},
      {"paused frames do not count", 0.5f, {2, 3}, true, 6},
      {"a paused first frame does not count", 0.0f, {1}, true, 3},
      {"a delay of three frames waits four", 0.75f, {}, true, 5},
  };
  for (const Case& c : cases) {
    // A new world for each case restarts the frame count that pausedFrames and finishedFrame refer
    // to.
    kelvora_test::TestWorld test(0.25f);
    Waiter& waiter = test.CreateObject().AddComponent<Waiter>(c.delay, c.pausedFrames, c.withPauseCheck);
    test.Step(10);
    EXPECT_EQ(waiter.finishedFrame, c.finishedFrame) << c.name;
  }
}

TEST(Utilities, WaitForUnpausedHoldsWhileTimeIsFrozen) {
  kelvora_test::TestWorld test(0.25f);
  test.time().SetTimeScale(0.0f);
  Waiter& waiter = test.CreateObject().AddComponent<Waiter>(0.0f, std::vector<int>{}, true);
  test.Step(20);
  EXPECT_EQ(waiter.finishedFrame, -1) << "frames without scaled time add nothing";
  test.time().SetTimeScale(1.0f);
  // The first step adds 0.25, which is above the delay of 0, and the second step finds it and ends
  // the wait.
  EXPECT_EQ(test.StepUntil([&] { return waiter.finishedFrame != -1; }, 10), 2);
}

TEST(Utilities, IsPointerOverUIObjectMatchesTaggedTargetsOnly) {
  constexpr const char* kBlocking = "BlockingUI";
  kelvora_test::TestWorld test;
  EXPECT_FALSE(Utilities::IsPointerOverUIObject(test.world(), kBlocking)) << "no raycaster";

  engine::UiRaycaster& raycaster = test.world().AddSubsystem<engine::UiRaycaster>();
  engine::GameObject& panel = test.CreateObject("Panel");
  panel.SetTag(kBlocking);
  auto& panelTarget =
      panel.AddComponent<engine::RaycastTarget>(engine::CanvasRect{0.0f, 0.0f, 100.0f, 50.0f});
  engine::GameObject& label = test.CreateObject("Label");  // untagged, overlaps the panel's right half
  label.AddComponent<engine::RaycastTarget>(engine::CanvasRect{50.0f, 0.0f, 150.0f, 50.0f});
  EXPECT_FALSE(Utilities::IsPointerOverUIObject(test.world(), kBlocking)) << "no pointer";

  struct Case {
    Vec2 pointer;
    bool expected;
    const char* name;
  };
  // At x = 75 the pointer is over both targets, and the untagged label must not hide the tagged
  // panel.
  const Case cases[] = {
      {{10.0f, 10.0f}, true, "over the tagged panel"},
      {{75.0f, 10.0f}, true, "over the panel and the untagged label"},
      {{150.0f, 10.0f}, false, "over the untagged label only"},
      {{300.0f, 10.0f}, false, "over nothing"},
  };
  for (const Case& c : cases) {
    raycaster.SetPointerPosition(c.pointer);
    EXPECT_EQ(Utilities::IsPointerOverUIObject(test.world(), kBlocking), c.expected) << c.name;
  }
  raycaster.SetPointerPosition({10.0f, 10.0f});
  EXPECT_FALSE(Utilities::IsPointerOverUIObject(test.world(), "OtherTag"));

  // The pointer stays over the panel until it is cleared at the end, and each switch is undone
  // before the next, so each change of result has a single cause.
  panelTarget.SetEnabled(false);
  EXPECT_FALSE(Utilities::IsPointerOverUIObject(test.world(), kBlocking)) << "disabled target";
  panelTarget.SetEnabled(true);
  EXPECT_TRUE(Utilities::IsPointerOverUIObject(test.world(), kBlocking));
  panel.SetActive(false);
  EXPECT_FALSE(Utilities::IsPointerOverUIObject(test.world(), kBlocking)) << "inactive object";
  panel.SetActive(true);
  raycaster.ClearPointer();
  EXPECT_FALSE(Utilities::IsPointerOverUIObject(test.world(), kBlocking)) << "pointer lifted";
}

}  // namespace
