/*
 * Keeps one random state for the whole program, seeded from a clock on first use and restartable
 * from a given seed.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

struct RandomState {
  std::uint64_t seed = 0;
  Rng shared{0};
  std::mt19937_64 seeds{0};

  RandomState() {
    Reseed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  }

  void Reseed(std::uint64_t value) {
    seed = value;
    seeds.seed(value);
    // The shared generator takes the first draw after seeding and NextSeed continues from the
    // second, so changing this order changes what a given seed produces.
    shared = Rng(seeds());
  }
};

RandomState& State() {
  static RandomState state;
  return state;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  State().Reseed(seed);
}

void Random::SeedFromClock() {
  State().Reseed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::uint64_t Random::CurrentSeed() {
  return State().seed;
}
Rng& Random::Shared() {
  return State().shared;
}
std::uint64_t Random::NextSeed() {
  return State().seeds();
}

}  // namespace engine
