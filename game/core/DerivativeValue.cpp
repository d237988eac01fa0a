#include "game/core/DerivativeValue.h"

#include <cmath>
#include <type_traits>

namespace Kelvora {

// The float overload keeps the power in single precision; a double pow would round differently.
static_assert(std::is_same_v<decltype(std::pow(1.0f, 1.0f)), float>);

float DerivativeValue::GetValueByLevel(int level, bool roundToInt) const {
  const float steps = static_cast<float>(level < 0 ? 0 : level);
  float result = 0.0f;
  if (calcType_ == CalcType::Exponential) {
    result = std::pow(commonDiff_, steps) * baseValue_;
  } else {
    result = baseValue_ + commonDiff_ * steps;
  }
  if (std::isinf(result)) result = baseValue_;
  if (!roundToInt) return result;
  // nearbyint follows the current rounding mode, which we never change from round-to-nearest,
  // so halves go to the even neighbour (2.5 -> 2, 3.5 -> 4) as the tables were authored.
  return std::nearbyint(result);
}

}  // namespace Kelvora
