#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How a tween's progress is shaped over its duration.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutElastic };

// The eased progress at `t` in [0, 1] (clamped): 0 at the start and exactly 1 at the end. OutBack
// and OutElastic overshoot 1 on the way.
float EvaluateEase(Ease ease, float t);

// From the authored name ("Linear", "InQuad", "OutQuad", "InOutQuad", "OutBack", "OutElastic").
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
