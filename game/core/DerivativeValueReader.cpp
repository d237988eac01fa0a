/*
 * Turns a JSON node into a DerivativeValue and reports values outside the authored bounds through
 * the node's Fail. ReadSeconds builds on ReadDerivativeValue, then samples the finished curve
 * level by level, since a base and step within bounds can still give times out of range.
 */
#include "game/core/DerivativeValueReader.h"

#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Kelvora {
namespace {

float ReadCurveNumber(const engine::JsonNode& node, std::string_view key) {
  const float value = node.GetFloat(key);
  // Negated so that NaN, which compares false with everything, fails too.
  if (!(std::abs(value) <= kMaxCurveValue))
    node[key].Fail(fmt::format("must lie between -{0} and {0}, found {1}", kMaxCurveValue, value));
  return value;
}

}  // namespace

DerivativeValue ReadDerivativeValue(const engine::JsonNode& node) {
  const std::string calcType = node.GetString("calcType");
  CalcType type = CalcType::Linear;
  if (calcType == "Exponential") {
    type = CalcType::Exponential;
  } else if (calcType != "Linear") {
    node["calcType"].Fail("expected \"Linear\" or \"Exponential\", found \"" + calcType + "\"");
  }
  return DerivativeValue(ReadCurveNumber(node, "BaseValue"), ReadCurveNumber(node, "CommonDiff"), type);
}

DerivativeValue ReadSeconds(const engine::JsonNode& node, int maxLevel) {
  const DerivativeValue seconds = ReadDerivativeValue(node);
  for (int level = 1; level <= maxLevel; ++level) {
    // Checks the rounded value, with ties going to even: 0.5 becomes 0 and fails, while 600.5
    // becomes 600 and passes.
    const float value = seconds.GetValueByLevel(level, true);
    if (!(value >= 1.0f)) node.Fail("must last at least 1 second at level " + std::to_string(level));
    if (!(value <= kMaxCycleSeconds)) {
      node.Fail("must last at most " + std::to_string(static_cast<int>(kMaxCycleSeconds)) +
                " seconds at level " + std::to_string(level));
    }
  }
  return seconds;
}

}  // namespace Kelvora
