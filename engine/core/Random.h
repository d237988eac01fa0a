#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A pseudo-random generator with the draws the game needs.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [0, 1), drawn in double precision.
  double NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  // Uniform float in [min, max].
  float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(engine_); }
  // Uniform integer in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
  }
  // Uniform non-negative 32-bit integer.
  std::int32_t NextNonNegativeInt() {
    return std::uniform_int_distribution<std::int32_t>(0, INT32_MAX)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

// The one source of randomness. Seeding it makes a run repeatable: the shared generator and
// every generator handed out afterwards derive from the seed, in order of creation.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static void SeedFromClock();
  static std::uint64_t CurrentSeed();

  // The generator shared by every caller that does not own one.
  static Rng& Shared();
  // A seed for a fresh, independent generator.
  static std::uint64_t NextSeed();
};

}  // namespace engine
