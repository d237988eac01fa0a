/*
 * Checks the balance figures and their printed table on hand-made results, without playing a
 * match. The tests go from small to large: a match's printed output becomes a won flag and a
 * length, lists of those become win rates and medians, a rate is judged against its tier's target,
 * and a filled report is formatted as text. They share no state, so each can run alone and in any
 * order.
 */
#include "tools/balance/BalanceTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Kelvora::ProgressionTier;
using Kelvora::Balance::MatchResult;

std::vector<MatchResult> Results(std::vector<std::pair<bool, float>> matches) {
  std::vector<MatchResult> results;
  for (const auto& [won, seconds] : matches) results.push_back({won, seconds});
  return results;
}

TEST(BalanceTable, AWorkersOutputGivesItsMatchResult) {
  struct Case {
    std::string output;
    std::optional<MatchResult> result;
  };
  // A round's line also starts with "match 4" and holds a score and seconds, so it is tried both
  // before a real result and alone, where it must give nothing.
  const std::string round =
      "match 4 round 1: Defeat (0-1), time ran out after 90 s; hull lost: player 9, enemy 3\n";
  const Case cases[] = {
      {round + "match 4: Victory 2-1 after 3 rounds (event log 00000000000000ff), 241 s of game time\n"
               "match 4 rewards: 9 gems, 50 XP, level 2, 0 chest cards, 0 new modules\n",
       MatchResult{true, 241.0f}},
      {"match 12: Defeat 0-2 after 2 rounds (event log fc3f32fdc83173a0), 97.5 s of game time",
       MatchResult{false, 97.5f}},
      // The score decides, whatever the result is called.
      {"match 1: Sieg 2-0 after 2 rounds (event log fc3f32fdc83173a0), 80 s of game time\n",
       MatchResult{true, 80.0f}},
      {round, std::nullopt},
      {"", std::nullopt},
      // A line of the old kind, without the length, is no result to count.
      {"match 1: Victory 2-0 after 2 rounds (event log fc3f32fdc83173a0)\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::optional<MatchResult> result = Kelvora::Balance::ParseMatchResult(c.output);
    // Both must hold a value or both be empty; stopping here on a mismatch keeps the reads of
    // `c.result` below from touching an empty optional.
    ASSERT_EQ(result.has_value(), c.result.has_value());
    if (!result) continue;
    EXPECT_EQ(result->won, c.result->won);
    EXPECT_FLOAT_EQ(result->seconds, c.result->seconds);
  }
}

TEST(BalanceTable, WinRatesAndMedianLengths) {
  struct Case {
    std::vector<MatchResult> results;
    int wins;
    double rate;
    double median;
  };
  // No matches give 0 for both figures instead of a division by zero. The lengths are out of order
  // on purpose: 300, 100, 200 has the median 200 only once sorted, and an even count takes the
  // mean of the middle two, (200 + 300) / 2 = 250.
  const Case cases[] = {
      {{}, 0, 0.0, 0.0},
      {Results({{true, 50}}), 1, 1.0, 50.0},
      {Results({{false, 300}, {true, 100}, {false, 200}}), 1, 1.0 / 3.0, 200.0},
      {Results({{true, 400}, {true, 100}, {false, 300}, {true, 200}}), 3, 0.75, 250.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.results.size());
    EXPECT_EQ(Kelvora::Balance::Wins(c.results), c.wins);
    EXPECT_DOUBLE_EQ(Kelvora::Balance::WinRate(c.results), c.rate);
    EXPECT_DOUBLE_EQ(Kelvora::Balance::MedianSeconds(c.results), c.median);
  }
}

TEST(BalanceTable, TierTargetsIncludeTheirEnds) {
  struct Case {
    ProgressionTier tier;
    double rate;
    bool met;
  };
  // Each bound is tried on its exact value and one point beyond. EASY has only a floor, so 1.0
  // meets it; HARD has only a ceiling, so 0.0 does; MEDIUM is bounded on both sides.
  const Case cases[] = {
      {ProgressionTier::EASY, 0.70, true},    {ProgressionTier::EASY, 0.69, false},
      {ProgressionTier::EASY, 1.0, true},     {ProgressionTier::MEDIUM, 0.45, true},
      {ProgressionTier::MEDIUM, 0.60, true},  {ProgressionTier::MEDIUM, 0.44, false},
      {ProgressionTier::MEDIUM, 0.61, false}, {ProgressionTier::HARD, 0.35, true},
      {ProgressionTier::HARD, 0.36, false},   {ProgressionTier::HARD, 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(Kelvora::Balance::TargetOf(c.tier)->Met(c.rate), c.met);
  }
  EXPECT_FALSE(Kelvora::Balance::TargetOf(ProgressionTier::Random));
  EXPECT_EQ(Kelvora::Balance::TargetOf(ProgressionTier::EASY)->Text(), ">= 70%");
  EXPECT_EQ(Kelvora::Balance::TargetOf(ProgressionTier::MEDIUM)->Text(), "45-60%");
  EXPECT_EQ(Kelvora::Balance::TargetOf(ProgressionTier::HARD)->Text(), "<= 35%");
}

TEST(BalanceTable, TheTableShowsRecordsTiersAndModules) {
  Kelvora::Balance::BalanceReport report;
  report.policy = "sharp v1";
  report.seed = 1;
  report.seeds = 4;
  // The last field counts failed runs: Hard_A has three results and one failure, which add up to
  // the four seeds.
  report.records = {
      {"Easy_A", ProgressionTier::EASY, Results({{true, 100}, {true, 120}, {true, 140}, {false, 160}}), 0},
      {"Easy_B", ProgressionTier::EASY, Results({{true, 100}, {false, 120}, {false, 140}, {false, 160}}), 0},
      {"Hard_A", ProgressionTier::HARD, Results({{false, 90}, {false, 95}, {true, 100}}), 1},
  };
  report.moduleSeeds = 1;
  report.replacedModule = "Deflector Plate";
  // The baseline wins 2 of 3, about 67%, and the module below wins 3 of 3, which gives the +33
  // points expected in its row.
  report.baseline = Results({{true, 100}, {true, 100}, {false, 90}});
  report.modules = {{9, "Laser Lance", Results({{true, 1}, {true, 1}, {true, 1}}), 0}};
  report.wallSeconds = 12.4;
  const std::string table = Kelvora::Balance::FormatBalanceTable(report);
  SCOPED_TRACE(table);
  EXPECT_NE(table.find("reference policy sharp v1, 4 seeds a record from seed 1"), std::string::npos);
  EXPECT_NE(table.find("3/4"), std::string::npos);
  EXPECT_NE(table.find("(1 failed)"), std::string::npos);
  // EASY is 4 of 8: short of its 70%; HARD 1 of 3 is within its 35%; MEDIUM has no records.
  std::vector<std::string> lines;
  for (std::size_t at = 0, next; at < table.size(); at = next + 1) {
    next = table.find('\n', at);
    lines.push_back(table.substr(at, next - at));
  }
  // Finds a row by the text it starts with, not by text elsewhere in it. The spaces in the
  // searched starts matter: "9 " cannot match a row that begins with 90.
  const auto lineOf = [&](const std::string& start) {
    for (const std::string& line : lines) {
      if (line.rfind(start, 0) == 0) return line;
    }
    return std::string();
  };
  EXPECT_NE(lineOf("EASY    ").find("50%"), std::string::npos);
  // The verdict is the last word of a tier's row, so it is read from the row's end.
  EXPECT_EQ(lineOf("EASY    ").substr(lineOf("EASY    ").size() - 2), "no");
  EXPECT_EQ(lineOf("HARD    ").substr(lineOf("HARD    ").size() - 3), "yes");
  EXPECT_NE(lineOf("MEDIUM  ").find("no records"), std::string::npos);
  EXPECT_NE(lineOf("9 ").find("+33 pt"), std::string::npos);
  EXPECT_NE(table.find("Wall time: 12 s"), std::string::npos);
}

}  // namespace
