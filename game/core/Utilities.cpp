#include "game/core/Utilities.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRaycaster.h"

namespace Kelvora {
namespace {

// At least two digits, sign in front: 5 -> "05", -5 -> "-05", 123 -> "123".
std::string TwoDigits(int value) {
  const long long magnitude = std::llabs(static_cast<long long>(value));
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// A float written with the pattern "0.#", the way the amounts were always shown: the float is
// first taken to 7 significant digits, then that decimal string is rounded half away from zero
// to one decimal, and a zero decimal is dropped.
std::string FormatOneDecimal(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
  // buffer is "d.dddddde<sign><exponent>".
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, 6);
  const char* exponentText = std::strchr(buffer, 'e');
  const int exponent = exponentText != nullptr ? std::atoi(exponentText + 1) : 0;

  // Digits before the decimal point; a smaller number is padded with leading zeros.
  int integerDigits = exponent + 1;
  if (integerDigits < 1) {
    digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
    integerDigits = 1;
  }
  const std::size_t kept = static_cast<std::size_t>(integerDigits) + 1;  // with one decimal
  if (digits.size() < kept + 1) digits.append(kept + 1 - digits.size(), '0');
  const bool roundUp = digits[kept] >= '5';
  digits.resize(kept);
  if (roundUp) {
    std::size_t i = kept;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(0, 1, '1');
      ++integerDigits;
    } else {
      ++digits[i - 1];
    }
  }

  std::string integerPart = digits.substr(0, static_cast<std::size_t>(integerDigits));
  const std::size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
  const char decimal = digits.back();
  std::string text = decimal == '0' ? integerPart : integerPart + "." + decimal;
  if (value < 0.0f && text != "0") text.insert(0, 1, '-');
  return text;
}

}  // namespace

std::string Utilities::GetFormattedTimeMinutes(int seconds) {
  const int minutes = (seconds / 60) % 60;
  const int secs = seconds % 60;
  return TwoDigits(minutes) + ":" + TwoDigits(secs);
}

std::string Utilities::FormatNumber(float value) {
  // Plain digits for everyday magnitudes (a plain shortest form would print 100000 as
  // "1e+05"); the exponent form only far outside them.
  const float magnitude = std::fabs(value);
  const bool plain = magnitude == 0.0f || (magnitude >= 1e-5f && magnitude < 1e15f);
  char buffer[64];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value,
                    plain ? std::chars_format::fixed : std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  if (!plain) {
    if (const std::size_t e = text.find('e'); e != std::string::npos) text[e] = 'E';
  }
  return text;
}

std::string Utilities::FormatLargeCurrency(long long value, std::string_view currencySymbol) {
  std::string text(currencySymbol);
  const float amount = static_cast<float>(value);
  if (value >= 1000000000LL) return text + FormatOneDecimal(amount / 1000000000.0f) + "B";
  if (value >= 1000000LL) return text + FormatOneDecimal(amount / 1000000.0f) + "M";
  if (value >= 1000LL) return text + FormatOneDecimal(amount / 1000.0f) + "K";
  return text + std::to_string(value);
}

bool Utilities::CheckProbability(float probability) {
  if (probability < 0.0f || probability > 1.0f) {
    engine::Log::Error("Probability must be between 0 and 1.");
    return false;
  }
  // Always draw, so the shared sequence advances the same whatever the probability.
  const float draw = static_cast<float>(engine::Random::Shared().NextDouble());
  // A draw just below 1 narrows to exactly 1.0f, which would make a certain roll fail.
  if (probability >= 1.0f) return true;
  return draw < probability;
}

engine::Vec3 Utilities::GetPointOnBezierCurve(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
  const float u = 1.0f - t;
  const float a = u * u;
  const float b = 2.0f * u * t;
  const float c = t * t;
  return {(a * p0.x + b * p1.x) + c * p2.x, (a * p0.y + b * p1.y) + c * p2.y,
          (a * p0.z + b * p1.z) + c * p2.z};
}

float Utilities::Distance(engine::Vec3 a, engine::Vec3 b) {
  return engine::Vec3::Distance(a, b);
}

float Utilities::Distance(const engine::GameObject& a, const engine::GameObject& b) {
  return engine::Vec3::Distance(a.transform().position(), b.transform().position());
}

float Utilities::DistanceSquared(engine::Vec3 a, engine::Vec3 b) {
  return engine::Vec3::DistanceSquared(a, b);
}

float Utilities::DistanceSquared(const engine::GameObject& a, const engine::GameObject& b) {
  return engine::Vec3::DistanceSquared(a.transform().position(), b.transform().position());
}

engine::Routine Utilities::WaitForUnpaused(float delay, std::function<bool()> isPaused) {
  const engine::Time& time = co_await engine::CurrentTime{};
  float elapsed = 0.0f;
  while (elapsed <= delay) {
    if (!isPaused || !isPaused()) elapsed += time.deltaTime();
    co_await engine::NextFrame{};
  }
}

bool Utilities::IsPointerOverUIObject(engine::World& world, std::string_view blockingUiTag) {
  const engine::UiRaycaster* raycaster = world.GetSubsystem<engine::UiRaycaster>();
  if (raycaster == nullptr || !raycaster->hasPointer()) return false;
  const std::vector<engine::GameObject*> hits = raycaster->RaycastAll(raycaster->pointerPosition());
  return std::any_of(hits.begin(), hits.end(),
                     [&](const engine::GameObject* hit) { return hit->CompareTag(blockingUiTag); });
}

}  // namespace Kelvora
