#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Kelvora {

// Small helpers shared by every screen and system of the game.
class Utilities {
 public:
  // "MM:SS" of a duration; whole hours are dropped (3600 -> "00:00"). Each part is printed with
  // at least two digits and its own sign, so -75 gives "-01:-15".
  static std::string GetFormattedTimeMinutes(int seconds);

  // Symbol plus a short amount: 1500 -> "$1.5K", 2000000 -> "$2M", 1000000000 -> "$1B". At most
  // one decimal, rounded half away from zero, no trailing ".0". Below a thousand (and for every
  // negative amount) the plain integer is printed.
  static std::string FormatLargeCurrency(long long value, std::string_view currencySymbol);

  // A float in the general number format: the shortest text that reads back as the same float,
  // with no fixed decimals and no trailing ".0" (-25 -> "-25", 12.5 -> "12.5", 0.1 -> "0.1").
  // Magnitudes from 1e15 up or below 1e-5 switch to exponent form ("1E+20").
  static std::string FormatNumber(float value);

  // One roll against `probability` in [0, 1] on the shared generator. Out of range logs an
  // error and fails.
  static bool CheckProbability(float probability);

  // A new list holding the items in random order; the input is left alone. Draws from a fresh
  // generator seeded from the shared seed sequence, so seeded runs repeat.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& list) {
    engine::Rng rng(engine::Random::NextSeed());
    std::vector<std::pair<std::int32_t, std::size_t>> keyed;
    keyed.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) keyed.emplace_back(rng.NextNonNegativeInt(), i);
    // Stable, so items that draw the same key keep their input order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> shuffled;
    shuffled.reserve(list.size());
    for (const auto& [key, index] : keyed) shuffled.push_back(list[index]);
    return shuffled;
  }

  // Quadratic Bezier through p0 (t = 0) and p2 (t = 1) pulled towards p1; t is not clamped.
  static engine::Vec3 GetPointOnBezierCurve(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);

  static float Distance(engine::Vec3 a, engine::Vec3 b);
  // Between the world positions of two objects.
  static float Distance(const engine::GameObject& a, const engine::GameObject& b);
  static float DistanceSquared(engine::Vec3 a, engine::Vec3 b);
  static float DistanceSquared(const engine::GameObject& a, const engine::GameObject& b);

  // Waits until more than `delay` seconds of scaled time have passed on frames where
  // `isPaused` is false (an empty `isPaused` never pauses). The frame it starts in counts.
  // A negative delay ends at once; a zero delay ends on the next frame.
  static engine::Routine WaitForUnpaused(float delay, std::function<bool()> isPaused);

  // Whether the pointer is over an interface element whose object is tagged `blockingUiTag`.
  // False without a UiRaycaster in the world or without a pointer on screen.
  static bool IsPointerOverUIObject(engine::World& world, std::string_view blockingUiTag);
};

}  // namespace Kelvora
