#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

// Arithmetic on numbers that came from files (the save, content) or were derived from them.
// Built-in overflow is undefined for signed integers and for out-of-range float-to-integer
// casts, so every such sum, product and conversion goes through one of these: the Checked forms
// say whether the result fits, the Saturating forms clamp it to the target's range.
namespace engine {

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// `value` converted to `To` if it is representable (for a floating source: finite and within range
// after truncation toward zero), else nothing.
template <Number To, Number From>
constexpr std::optional<To> CheckedCast(From value) {
  if constexpr (std::is_floating_point_v<From>) {
    if (std::isnan(value)) return std::nullopt;
    if constexpr (std::is_floating_point_v<To>) {
      if (std::isinf(value)) return static_cast<To>(value);
      const long double wide = value;
      if (wide > static_cast<long double>(std::numeric_limits<To>::max()) ||
          wide < static_cast<long double>(std::numeric_limits<To>::lowest())) {
        return std::nullopt;
      }
      return static_cast<To>(value);
    } else {
      // 2^digits is exact in every floating type; truncation keeps (-1, 0) and [max, max + 1) out.
      const From limit = std::ldexp(From(1), std::numeric_limits<To>::digits);
      if (value >= limit) return std::nullopt;
      if (std::is_signed_v<To> ? value < -limit : value <= From(-1)) return std::nullopt;
      return static_cast<To>(value);
    }
  } else if constexpr (std::is_floating_point_v<To>) {
    return static_cast<To>(value);
  } else {
    if (!std::in_range<To>(value)) return std::nullopt;
    return static_cast<To>(value);
  }
}

// `value` converted to `To`, clamped to its range; NaN becomes 0.
template <Number To, Number From>
constexpr To SaturatingCast(From value) {
  if (const std::optional<To> exact = CheckedCast<To>(value)) return *exact;
  if constexpr (std::is_floating_point_v<From>) {
    if (std::isnan(value)) return To(0);
  }
  return value < From(0) ? std::numeric_limits<To>::lowest() : std::numeric_limits<To>::max();
}

template <std::integral T>
constexpr std::optional<T> CheckedAdd(T a, T b) {
  T sum;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

template <std::integral T>
constexpr std::optional<T> CheckedMul(T a, T b) {
  T product;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
  if (const std::optional<T> sum = CheckedAdd(a, b)) return *sum;
  return b < T(0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

template <std::integral T>
constexpr T SaturatingSub(T a, T b) {
  T difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b > T(0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

template <std::integral T>
constexpr T SaturatingMul(T a, T b) {
  if (const std::optional<T> product = CheckedMul(a, b)) return *product;
  return (a < T(0)) != (b < T(0)) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace engine
