#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Kelvora {

// A --matches run split over worker processes (the game keeps process-wide state, so one process
// plays one match). Every match is independent: match i plays alone on a fresh copy of the
// starting data folder with the seed MatchSeed(seed, i).
struct MatchWorkersOptions {
  std::string executable;
  int matches = 1;
  int jobs = 1;
  std::uint64_t seed = 0;
  // Passed on to every worker when not negative.
  int frames = -1;
  // Each worker starts from a copy of this folder; from an empty one when it does not exist.
  std::filesystem::path startingData;
  // Passed on to every worker as its --analytics: an absolute file, or "off".
  std::string analytics = "off";
};

// The i-th number (i from 1) of a SplitMix64 sequence started from `seed`.
std::uint64_t MatchSeed(std::uint64_t seed, int match);

// Plays the matches at most `jobs` at a time and prints each worker's output in match order.
// Every worker that could not start, was killed by a signal or exited with a status other than 0
// is reported on stderr with its match and seed; false when there was one.
bool PlayMatchesInWorkers(const MatchWorkersOptions& options);

}  // namespace Kelvora
