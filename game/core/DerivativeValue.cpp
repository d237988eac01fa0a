#include "game/core/DerivativeValue.h"

#include <cmath>
#include <type_traits>

namespace Kelvora {

// The float overload keeps the power in single precision; a double pow would round differently.
static_assert(std::is_same_v<decltype(std::pow(1.0f, 1.0f)), float>);

float DerivativeValue::GetUnboundedValueByLevel(int level) const {
  const float steps = static_cast<float>(level < 0 ? 0 : level);
  if (calcType_ == CalcType::Exponential) return std::pow(commonDiff_, steps) * baseValue_;
  return baseValue_ + commonDiff_ * steps;
}

float DerivativeValue::GetValueByLevel(int level, bool roundToInt) const {
  float result = GetUnboundedValueByLevel(level);
  if (std::isinf(result)) result = baseValue_;
  if (!roundToInt) return result;
  // nearbyint follows the current rounding mode, which we never change from round-to-nearest,
  // so halves go to the even neighbour (2.5 -> 2, 3.5 -> 4) as the tables were authored.
  return std::nearbyint(result);
}

}  // namespace Kelvora
