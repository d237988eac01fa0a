/*
 * Pins down the arithmetic of a value that grows with a level: base + step x level for linear
 * curves and base x step^level for exponential ones. Finite results are compared exactly, so
 * single precision and the handling of overflow are part of what is fixed. Rounding is optional
 * and comes last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/DerivativeValue.h"

namespace {

using Kelvora::CalcType;
using Kelvora::DerivativeValue;

struct LevelCase {
  const char* name;
  float base;
  float diff;
  CalcType type;
  int level;
  bool round;
  float expected;
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// Negative levels count as 0. An infinite result is replaced by the base before rounding: 3.0e38 +
// 2 x 3.0e38 exceeds the float range and gives back 3.0e38, and the last row falls back to 7.5,
// then rounds to 8. At 10 x 1.5^2 = 22.5 rounding gives 22, the even neighbour.
const LevelCase kLevelCases[] = {
    {"linear level 0", 10.0f, 5.0f, CalcType::Linear, 0, false, 10.0f},
    {"linear level 3", 10.0f, 5.0f, CalcType::Linear, 3, false, 25.0f},
    {"linear negative level is level 0", 10.0f, 5.0f, CalcType::Linear, -2, false, 10.0f},
    {"linear fraction kept", 1.0f, 0.25f, CalcType::Linear, 3, false, 1.75f},
    {"linear fraction rounded", 1.0f, 0.25f, CalcType::Linear, 3, true, 2.0f},
    {"exponential level 0", 10.0f, 1.5f, CalcType::Exponential, 0, true, 10.0f},
    {"exponential level 1", 10.0f, 1.5f, CalcType::Exponential, 1, true, 15.0f},
    {"exponential level 2 unrounded", 10.0f, 1.5f, CalcType::Exponential, 2, false, 22.5f},
    {"exponential level 2 rounds half to even", 10.0f, 1.5f, CalcType::Exponential, 2, true, 22.0f},
    {"exponential negative level is level 0", 10.0f, 1.5f, CalcType::Exponential, -5, true, 10.0f},
    {"exponential overflow falls back to base", 10.0f, 10.0f, CalcType::Exponential, 100, false, 10.0f},
    {"exponential overflow to minus infinity", -3.0f, 10.0f, CalcType::Exponential, 100, false, -3.0f},
    {"linear overflow falls back to base", 3.0e38f, 3.0e38f, CalcType::Linear, 2, false, 3.0e38f},
    {"infinite step falls back to base", 7.5f, kInf, CalcType::Linear, 1, true, 8.0f},
};

TEST(DerivativeValue, ValueByLevel) {
  for (const LevelCase& c : kLevelCases) {
    const DerivativeValue value(c.base, c.diff, c.type);
    EXPECT_EQ(value.GetValueByLevel(c.level, c.round), c.expected) << c.name;
  }
}

TEST(DerivativeValue, LevelArithmeticStaysInSinglePrecision) {
  // 1.1f^n and 0.1f * n differ from their double-precision counterparts once narrowed.
  const DerivativeValue exponential(3.0f, 1.1f, CalcType::Exponential);
  const DerivativeValue linear(0.7f, 0.1f, CalcType::Linear);
  // Counts the levels where a calculation in double, narrowed at the end, gives another float. If
  // there were none, the exact comparisons could not show which precision was used.
  int differsFromDouble = 0;
  for (int level = 0; level <= 40; ++level) {
    const float n = static_cast<float>(level);
    EXPECT_EQ(exponential.GetValueByLevel(level, false), std::pow(1.1f, n) * 3.0f) << level;
    EXPECT_EQ(linear.GetValueByLevel(level, false), 0.7f + 0.1f * n) << level;
    const double wide = std::pow(static_cast<double>(1.1f), static_cast<double>(level)) * 3.0;
    if (static_cast<float>(wide) != exponential.GetValueByLevel(level, false)) ++differsFromDouble;
  }
  EXPECT_GT(differsFromDouble, 0) << "the table must tell the two precisions apart";
}

TEST(DerivativeValue, RoundingGoesHalfToEven) {
  struct RoundCase {
    float input;
    float expected;
  };
  // Ties go to the even neighbour: 2.5 to 2 but 3.5 to 4. For -0.5 a result of -0 also passes, as
  // it equals 0. The 1e20 row rules out rounding through a 64-bit integer, which could not hold
  // it.
  const RoundCase cases[] = {{2.5f, 2.0f},   {3.5f, 4.0f},  {-2.5f, -2.0f}, {-3.5f, -4.0f}, {0.5f, 0.0f},
                             {1.5f, 2.0f},   {-0.5f, 0.0f}, {-1.5f, -2.0f}, {2.4f, 2.0f},   {2.6f, 3.0f},
                             {-2.6f, -3.0f}, {7.0f, 7.0f},  {0.0f, 0.0f},   {1e20f, 1e20f}};
  for (const RoundCase& c : cases) {
    // Linear at level 0 returns the base value, so the base is what gets rounded.
    const DerivativeValue value(c.input, 1.0f, CalcType::Linear);
    EXPECT_EQ(value.GetValueByLevel(0, true), c.expected) << c.input;
    EXPECT_EQ(value.GetValueByLevel(0, false), c.input) << c.input;
  }
}

TEST(DerivativeValue, NaNPassesThrough) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN must come through and not be replaced by the base, as infinity is. The level of 100
  // matters: std::pow(NaN, 0) is 1, so level 0 would hide the NaN step in the second row.
  const DerivativeValue cases[] = {
      {nan, 1.0f, CalcType::Linear},
      {1.0f, nan, CalcType::Exponential},
      {0.0f, 10.0f, CalcType::Exponential},  // 10^100 overflows, times 0 is NaN, not infinity
  };
  for (const DerivativeValue& value : cases) {
    EXPECT_TRUE(std::isnan(value.GetValueByLevel(100, false)));
    EXPECT_TRUE(std::isnan(value.GetValueByLevel(100, true)));
  }
}

TEST(DerivativeValue, DefaultUpdateAndCopy) {
  const DerivativeValue empty;
  EXPECT_EQ(empty.baseValue(), 0.0f);
  EXPECT_EQ(empty.commonDiff(), 0.0f);
  EXPECT_EQ(empty.calcType(), CalcType::Linear);
  EXPECT_EQ(empty.GetValueByLevel(9, true), 0.0f);

  DerivativeValue original(10.0f, 1.5f, CalcType::Exponential);
  DerivativeValue copy = original.Copy();
  EXPECT_EQ(copy, original);

  copy.UpdateBaseValue(20.0f);
  EXPECT_EQ(copy.baseValue(), 20.0f);
  EXPECT_EQ(copy.commonDiff(), 1.5f);
  EXPECT_EQ(copy.calcType(), CalcType::Exponential);
  // The copy computes from its new base, 20 x 1.5 = 30, while the original further down still
  // gives 10 x 1.5 = 15.
  EXPECT_EQ(copy.GetValueByLevel(1, false), 30.0f);
  EXPECT_NE(copy, original);
  EXPECT_EQ(original.baseValue(), 10.0f) << "the copy is independent";
  EXPECT_EQ(original.GetValueByLevel(1, false), 15.0f);

  // Once both bases are 20 the two are equal again, so equality goes by content. The curve type
  // counts too, even though both types give the base at level 0.
  original.UpdateBaseValue(20.0f);
  EXPECT_EQ(copy, original);
  EXPECT_NE(original, DerivativeValue(20.0f, 1.5f, CalcType::Linear));
}

}  // namespace
