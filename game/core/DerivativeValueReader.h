#pragma once

#include "engine/storage/JsonReader.h"
#include "game/core/DerivativeValue.h"

namespace Kelvora {

// Bounds of authored curves, far above what the shipped content uses, so that a faulty file
// cannot ask the game for more than it has.
// |BaseValue| and |CommonDiff| of any curve; the shipped ones stay within 1000.
inline constexpr float kMaxCurveValue = 1e6f;
// A cycle or active time in seconds, at any level (1 to 8 shipped); a battle lasts 90.
inline constexpr float kMaxCycleSeconds = 600.0f;

// {"BaseValue": 10, "CommonDiff": 5, "calcType": "Linear" | "Exponential"}, each number within
// kMaxCurveValue. Every catalogue reads its curves with it, whatever layer it lives in.
DerivativeValue ReadDerivativeValue(const engine::JsonNode& node);

// A curve of whole seconds, as the modules round it, from 1 to kMaxCycleSeconds at every level
// from 1 to `maxLevel`: the modules divide by it at each of them.
DerivativeValue ReadSeconds(const engine::JsonNode& node, int maxLevel);

}  // namespace Kelvora
