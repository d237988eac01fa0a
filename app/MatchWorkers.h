#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Kelvora {

// A --matches run split over worker processes (the game keeps process-wide state, so one process
// plays one match). Every match is independent: match i plays alone on a fresh copy of the
// starting data folder with the seed MatchSeed(seed, i).

// One match of a run whose matches differ: its own seed and arguments.
struct MatchJob {
  std::uint64_t seed = 0;
  std::vector<std::string> arguments;
};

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
  // Passed on to every worker, after the options above.
  std::vector<std::string> arguments;
  // When not empty, the matches to play (match i is element i - 1, with its seed and, after
  // `arguments`, its own), instead of `matches` with seeds drawn from `seed`.
  std::vector<MatchJob> work;
  // Receives each finished match's output, in match order; without it the output is printed.
  std::function<void(int match, const std::string& output)> output;
};

// The i-th number (i from 1) of a SplitMix64 sequence started from `seed`.
std::uint64_t MatchSeed(std::uint64_t seed, int match);

// Plays the matches at most `jobs` at a time and prints (or hands on) each worker's output in
// match order.
// Every worker that could not start, was killed by a signal or exited with a status other than 0
// is reported on stderr with its match and seed; false when there was one.
bool PlayMatchesInWorkers(const MatchWorkersOptions& options);

}  // namespace Kelvora
