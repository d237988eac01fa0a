/*
 * Checks the edges of the engine's number conversions and arithmetic, where plain C++ would wrap
 * or have undefined behaviour. The checked forms give a result that tests false when the value
 * does not fit, while the saturating forms give the nearest limit of the target type. The inputs
 * sit on a limit, just past it or far beyond it, and include NaN and infinity.
 */
#include "engine/core/SafeNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using engine::CheckedCast;
using engine::SaturatingAdd;
using engine::SaturatingCast;
using engine::SaturatingMul;
using engine::SaturatingSub;

constexpr auto kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr auto kIntMax = std::numeric_limits<int>::max();
constexpr auto kIntMin = std::numeric_limits<int>::min();

TEST(SafeNumbersTest, FloatToIntegerCastsRefuseWhatDoesNotFit) {
  EXPECT_EQ(CheckedCast<int>(2.9), 2);
  EXPECT_EQ(CheckedCast<int>(-2.9), -2);
  EXPECT_EQ(CheckedCast<int>(2147483647.0), kIntMax);
  EXPECT_EQ(CheckedCast<int>(-2147483648.0), kIntMin);
  // 2147483648.0 is 2^31, one above the int maximum. The 64-bit case below is subtler: the largest
  // int64 has no exact double and rounds up to 2^63, so a plain "not above the maximum" test would
  // let 2^63 through.
  EXPECT_FALSE(CheckedCast<int>(2147483648.0));
  EXPECT_FALSE(CheckedCast<std::int64_t>(9223372036854775808.0));
  EXPECT_EQ(CheckedCast<std::int64_t>(-9223372036854775808.0), kI64Min);
  EXPECT_FALSE(CheckedCast<std::int64_t>(1e30));
  EXPECT_FALSE(CheckedCast<std::uint32_t>(-1.0));
  // The fraction is cut towards zero before the range matters: -0.5 becomes 0 and fits an unsigned
  // type, while -1.0 does not.
  EXPECT_EQ(CheckedCast<std::uint32_t>(-0.5), 0u);
  EXPECT_FALSE(CheckedCast<int>(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(CheckedCast<int>(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(CheckedCast<float>(1e300));
  EXPECT_EQ(CheckedCast<float>(0.5), 0.5f);
}

TEST(SafeNumbersTest, SaturatingCastsClampToTheTargetRange) {
  EXPECT_EQ(SaturatingCast<std::int64_t>(1e30f), kI64Max);
  EXPECT_EQ(SaturatingCast<std::int64_t>(-1e30), kI64Min);
  // NaN has no nearest limit, so it becomes 0.
  EXPECT_EQ(SaturatingCast<int>(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(SaturatingCast<int>(kI64Max), kIntMax);
  EXPECT_EQ(SaturatingCast<int>(kI64Min), kIntMin);
  // An ordinary conversion would turn -1 into the largest uint64.
  EXPECT_EQ(SaturatingCast<std::uint64_t>(-1), 0u);
  EXPECT_EQ(SaturatingCast<std::int64_t>(std::numeric_limits<std::uint64_t>::max()), kI64Max);
  EXPECT_EQ(SaturatingCast<float>(-1e300), std::numeric_limits<float>::lowest());
}

TEST(SafeNumbersTest, SumsAndProductsSaturateInsteadOfWrapping) {
  EXPECT_EQ(SaturatingAdd<std::int64_t>(kI64Max - 8, 17), kI64Max);
  EXPECT_EQ(SaturatingAdd<std::int64_t>(kI64Min + 1, -2), kI64Min);
  EXPECT_EQ(SaturatingAdd(40, 2), 42);
  EXPECT_EQ(SaturatingSub(kIntMin, 1), kIntMin);
  // Subtracting a negative overflows upwards, so the limit follows the sign of the true result,
  // not the operation.
  EXPECT_EQ(SaturatingSub(kIntMax, -1), kIntMax);
  EXPECT_EQ(SaturatingSub(0u, 1u), 0u);
  EXPECT_EQ(SaturatingMul(kIntMax, 2), kIntMax);
  EXPECT_EQ(SaturatingMul(kIntMax, -2), kIntMin);
  EXPECT_EQ(SaturatingMul(-6, -7), 42);
  EXPECT_FALSE(engine::CheckedAdd(kIntMax, 1));
  EXPECT_FALSE(engine::CheckedMul<std::int64_t>(kI64Max, 2));
}

}  // namespace
