#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/SharedTypes.h"

namespace Kelvora::Balance {

// One match of a balance run, as its worker printed it.
struct MatchResult {
  bool won = false;
  // Game seconds from the match's start to its game-over screen.
  float seconds = 0.0f;
};

// The result in a worker's output: its (last) final match line, "match N: <result> P-E after R
// rounds (event log H), S s of game time"; won when P > E. None when there is no such line.
std::optional<MatchResult> ParseMatchResult(const std::string& output);

// Wins over matches; 0 with none.
double WinRate(const std::vector<MatchResult>& results);
int Wins(const std::vector<MatchResult>& results);
// The median match length (the mean of the middle two for an even count); 0 with none.
double MedianSeconds(const std::vector<MatchResult>& results);

// The reference player's win rate a tier aims at: EASY at least 70%, MEDIUM 45% to 60%, HARD
// at most 35% (both ends included).
struct TierTarget {
  double low = 0.0;
  double high = 1.0;
  bool Met(double winRate) const { return winRate >= low && winRate <= high; }
  std::string Text() const;
};
std::optional<TierTarget> TargetOf(ProgressionTier tier);

struct RecordRow {
  std::string name;
  ProgressionTier tier = ProgressionTier::Random;
  std::vector<MatchResult> results;
  // Matches whose worker failed or printed no result.
  int failed = 0;
};

struct ModuleRow {
  std::int32_t id = 0;
  std::string name;
  // Over every record, the module's seeds each.
  std::vector<MatchResult> results;
  int failed = 0;
};

struct BalanceReport {
  std::string policy;
  std::uint64_t seed = 0;
  int seeds = 0;
  std::vector<RecordRow> records;
  // The module table: each row's deck is the baseline deck with its last slot, `replacedModule`,
  // replaced by the row's module; `baseline` are the baseline deck's results over the same
  // records and seeds.
  int moduleSeeds = 0;
  std::string replacedModule;
  std::vector<MatchResult> baseline;
  std::vector<ModuleRow> modules;
  double wallSeconds = 0.0;
};

// The printed table: the policy and seeds, a line a record (name, tier, wins/matches, win rate,
// median length), a line a tier that has records (win rate, target, met or not), the module
// table (win rate and its change against the baseline, in points) and the wall time.
std::string FormatBalanceTable(const BalanceReport& report);

}  // namespace Kelvora::Balance
