/*
 * Maps linear progress onto the easing curves and finds a curve by its authored name. Both
 * functions are stateless; names must match the table exactly, case included, and an unknown one
 * yields nullopt.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, Ease>, 6> kNames{{
    {"Linear", Ease::Linear},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"OutBack", Ease::OutBack},
    {"OutElastic", Ease::OutElastic},
}};

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // The ends are returned outright because a curve may miss them: OutElastic's formula gives about
  // 1.0005 at t = 1.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      const float rest = -2.0f * t + 2.0f;
      return 1.0f - rest * rest / 2.0f;
    }
    case Ease::OutBack: {
      constexpr float kOvershoot = 1.70158f;
      const float u = t - 1.0f;
      // At t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425, about 1.088, already past the
      // end value.
      return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
    }
    case Ease::OutElastic: {
      constexpr float kPeriod = 2.0f * std::numbers::pi_v<float> / 3.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kPeriod) + 1.0f;
    }
  }
  return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (const auto& [text, ease] : kNames) {
    if (text == name) return ease;
  }
  return std::nullopt;
}

}  // namespace engine
