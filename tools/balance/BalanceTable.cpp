/*
 * Reads match results out of a run's printed output and turns collected results into a plain-text
 * balance report. ParseMatchResult supplies a win flag and a length; Wins, WinRate and
 * MedianSeconds condense lists of them, and FormatBalanceTable lays the figures out by record, by
 * tier against its target, and by module against a baseline. The functions keep no state between
 * calls. The pattern in ParseMatchResult must change together with the wording of the match line,
 * or no result is found.
 */
#include "tools/balance/BalanceTable.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include <fmt/format.h>

namespace Kelvora::Balance {

std::optional<MatchResult> ParseMatchResult(const std::string& output) {
  static const std::regex line(
      R"(match \d+: .* (\d+)-(\d+) after \d+ rounds \(event log [0-9a-f]{16}\), (\d+(?:\.\d+)?) s of game time)");
  std::optional<MatchResult> result;
  std::istringstream lines(output);
  for (std::string text; std::getline(lines, text);) {
    std::smatch parts;
    // The whole line has to match, so other output is skipped. A later match line replaces an
    // earlier one, and output without any gives nullopt.
    if (!std::regex_match(text, parts, line)) continue;
    // The first score must be strictly greater to count as a win: 3-2 is won, 2-2 is not.
    result = MatchResult{std::stoi(parts[1]) > std::stoi(parts[2]), std::stof(parts[3])};
  }
  return result;
}

int Wins(const std::vector<MatchResult>& results) {
  return static_cast<int>(
      std::count_if(results.begin(), results.end(), [](const MatchResult& r) { return r.won; }));
}

double WinRate(const std::vector<MatchResult>& results) {
  // An empty list gives 0 rather than a division by zero.
  return results.empty() ? 0.0 : static_cast<double>(Wins(results)) / static_cast<double>(results.size());
}

double MedianSeconds(const std::vector<MatchResult>& results) {
  if (results.empty()) return 0.0;
  std::vector<double> seconds;
  for (const MatchResult& result : results) seconds.push_back(result.seconds);
  std::sort(seconds.begin(), seconds.end());
  const std::size_t middle = seconds.size() / 2;
  // An even count averages the two middle lengths: 100, 200, 300 and 500 give 250.
  return seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2.0;
}

std::string TierTarget::Text() const {
  // A bound at the end of the 0 to 1 range is left out of the text, so {0.0, 0.35} reads "<= 35%"
  // and {0.70, 1.0} reads ">= 70%".
  if (low <= 0.0) return fmt::format("<= {:.0f}%", high * 100.0);
  if (high >= 1.0) return fmt::format(">= {:.0f}%", low * 100.0);
  return fmt::format("{:.0f}-{:.0f}%", low * 100.0, high * 100.0);
}

std::optional<TierTarget> TargetOf(ProgressionTier tier) {
  switch (tier) {
    case ProgressionTier::EASY:
      return TierTarget{0.70, 1.0};
    case ProgressionTier::MEDIUM:
      return TierTarget{0.45, 0.60};
    case ProgressionTier::HARD:
      return TierTarget{0.0, 0.35};
    case ProgressionTier::Random:
      // Random has no target, so callers must check the result before using it for that tier.
      break;
  }
  return std::nullopt;
}

namespace {

std::string Failed(int failed) {
  return failed > 0 ? fmt::format("  ({} failed)", failed) : std::string();
}

}  // namespace

std::string FormatBalanceTable(const BalanceReport& report) {
  std::string out;
  out += fmt::format("Balance run: reference policy {}, {} seeds a record from seed {}\n", report.policy,
                     report.seeds, report.seed);
  out +=
      fmt::format("{:<28} {:<7} {:>9} {:>9} {:>14}\n", "record", "tier", "wins", "win rate", "median length");
  for (const RecordRow& row : report.records) {
    out +=
        fmt::format("{:<28} {:<7} {:>9} {:>8.0f}% {:>12.0f} s{}\n", row.name, ProgressionTierName(row.tier),
                    fmt::format("{}/{}", Wins(row.results), row.results.size()), WinRate(row.results) * 100.0,
                    MedianSeconds(row.results), Failed(row.failed));
  }
  out += fmt::format("{:<7} {:>9} {:>9} {:>11}\n", "tier", "win rate", "target", "met");
  for (const ProgressionTier tier : {ProgressionTier::EASY, ProgressionTier::MEDIUM, ProgressionTier::HARD}) {
    std::vector<MatchResult> results;
    bool any = false;
    for (const RecordRow& row : report.records) {
      if (row.tier != tier) continue;
      any = true;
      // Matches are pooled across the tier's records, so a record with more results weighs more: 9
      // of 10 and 1 of 2 make 10 of 12, or 83%, not the 70% average of the two rates.
      results.insert(results.end(), row.results.begin(), row.results.end());
    }
    // Safe to dereference because the loop visits just the three tiers that have a target.
    const TierTarget target = *TargetOf(tier);
    if (!any) {
      out += fmt::format("{:<7} {:>9} {:>9} {:>11}\n", ProgressionTierName(tier), "-", target.Text(),
                         "no records");
      continue;
    }
    // The target is tested with the unrounded rate, so 0.698 prints as 70% but is judged as 0.698.
    const double rate = WinRate(results);
    out += fmt::format("{:<7} {:>8.0f}% {:>9} {:>11}\n", ProgressionTierName(tier), rate * 100.0,
                       target.Text(), target.Met(rate) ? "yes" : "no");
  }
  if (!report.modules.empty()) {
    out += fmt::format(
        "Modules: the deck with its last slot ({}) replaced by the module, {} seeds a record; baseline "
        "{:.0f}% "
        "({}/{})\n",
        report.replacedModule, report.moduleSeeds, WinRate(report.baseline) * 100.0, Wins(report.baseline),
        report.baseline.size());
    out += fmt::format("{:<6} {:<24} {:>9} {:>9} {:>10}\n", "id", "module", "wins", "win rate", "change");
    for (const ModuleRow& row : report.modules) {
      // The change is in percentage points, not relative: 55% against a baseline of 50% prints as
      // +5 pt.
      const double change = (WinRate(row.results) - WinRate(report.baseline)) * 100.0;
      out += fmt::format("{:<6} {:<24} {:>9} {:>8.0f}% {:>+7.0f} pt{}\n", row.id, row.name,
                         fmt::format("{}/{}", Wins(row.results), row.results.size()),
                         WinRate(row.results) * 100.0, change, Failed(row.failed));
    }
  }
  out += fmt::format("Wall time: {:.0f} s\n", report.wallSeconds);
  return out;
}

}  // namespace Kelvora::Balance
