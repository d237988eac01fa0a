#pragma once

#include <cstdint>

namespace Kelvora {

// How a value grows with level: by a fixed step, or by a fixed ratio.
enum class CalcType : std::int32_t { Linear = 0, Exponential = 1 };

// A stat that derives from a level: BaseValue at level 0, then CommonDiff added (Linear) or
// multiplied in (Exponential) once per level. Every step is done in 32-bit float so results
// match the authored tables bit for bit.
class DerivativeValue {
 public:
  DerivativeValue() = default;
  DerivativeValue(float baseValue, float commonDiff, CalcType calcType)
      : baseValue_(baseValue), commonDiff_(commonDiff), calcType_(calcType) {}

  // Negative levels count as level 0. An overflow to infinity falls back to the base value;
  // NaN is passed on. With `roundToInt` the result is rounded to the nearest whole number,
  // ties to even.
  float GetValueByLevel(int level, bool roundToInt) const;
  // The curve at `level` as computed, without the fallback: an overflow stays infinite, for
  // prices that must saturate rather than drop back to the base.
  float GetUnboundedValueByLevel(int level) const;

  void UpdateBaseValue(float newValue) { baseValue_ = newValue; }
  DerivativeValue Copy() const { return *this; }

  float baseValue() const { return baseValue_; }
  float commonDiff() const { return commonDiff_; }
  CalcType calcType() const { return calcType_; }

  friend bool operator==(const DerivativeValue&, const DerivativeValue&) = default;

 private:
  float baseValue_ = 0.0f;
  float commonDiff_ = 0.0f;
  CalcType calcType_ = CalcType::Linear;
};

}  // namespace Kelvora
