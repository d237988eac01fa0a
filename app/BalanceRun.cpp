/*
 * Lays out the rows of a balance report, queues one match job for each row and seed, plays the
 * jobs through PlayMatchesInWorkers, sorts the results back into the rows and prints the table.
 * The record and module rows must be complete before the first job is queued, because jobs and
 * Played entries refer to them by index. Jobs and Played entries grow in step, so a match number
 * alone leads back to its row. Progress and errors go to stderr, which leaves stdout to the table.
 */
#include "app/BalanceRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/MatchWorkers.h"
#include "game/build/ShapesDBSO.h"
#include "game/meta/ModuleDeck.h"
#include "game/opponent/PlayerRecordsDB.h"
#include "tools/autoplay/AutoplayPolicy.h"
#include "tools/balance/BalanceTable.h"

namespace Kelvora {
namespace {

// What a worker played, to sort its result into the table.
struct Played {
  // Index into the report's record rows; set for module matches too, though their results are
  // filed by module.
  std::size_t record = 0;
  // Index into the module rows; none for the default deck.
  std::optional<std::size_t> module;
  // Counts from 1 and is compared with moduleSeeds to pick the baseline matches.
  int seedNumber = 0;
};

}  // namespace

BalanceRunResult RunBalance(const BalanceRunOptions& options,
                            const Helper::SOReferenceCatalogues& catalogues) {
  const auto started = std::chrono::steady_clock::now();
  BalanceRunResult outcome;
  Balance::BalanceReport report;
  report.policy = AutoplayPolicy::Named(kReferencePolicy)->Label();
  report.seed = options.seed;
  report.seeds = options.seeds;

  const Drovane::PlayerRecordsDB* records = catalogues.PlayRecordsDB.get();
  if (records != nullptr) {
    std::set<std::string> seen;
    // A name found in several tiers gets one row, at its first appearance in this order. The tier
    // shown still comes from TierOf, not from the loop.
    for (const ProgressionTier tier :
         {ProgressionTier::EASY, ProgressionTier::MEDIUM, ProgressionTier::HARD}) {
      for (const Drovane::PlayerRecordsDB::Record& record : records->Collection(tier)) {
        if (record == nullptr || !seen.insert(record->RecordName).second) continue;
        report.records.push_back({record->RecordName, records->TierOf(*record), {}, 0});
      }
    }
  }
  if (report.records.empty()) {
    std::fprintf(
        stderr,
        "kelvora: --simulate: the shipped catalogue (content/playrecords.json) has no recorded game in "
        "EasyCollection, MediumCollection or HardCollection, so there is nothing to play against\n");
    outcome.noRecords = true;
    return outcome;
  }

  // The module table's decks: the default one with its last slot replaced.
  std::vector<std::int32_t> defaultDeck;
  if (const Drovane::ShapesDBSO* shapes = catalogues.ShapesDB.get()) {
    const Drovane::DeckCatalogue deck = shapes->GetDeckCatalogue();
    // A deck size of zero, or one larger than the id list, leaves defaultDeck empty. The module
    // table then has no rows, and the record table is still played.
    if (deck.DeckSize > 0 && static_cast<std::size_t>(deck.DeckSize) <= deck.ModuleIds.size()) {
      defaultDeck.assign(deck.ModuleIds.begin(), deck.ModuleIds.begin() + deck.DeckSize);
      std::map<std::int32_t, std::string> names;
      for (const Drovane::ShapeTemplate& shape : shapes->GetAllShapes())
        names[shape.ShapeID()] = shape.definition.DisplayName;
      // Needs the names filled in by the loop above. An id without a shape gets an empty name
      // here, since operator[] inserts one.
      report.replacedModule = names[defaultDeck.back()];
      for (const std::int32_t id : deck.ModuleIds) {
        if (std::find(defaultDeck.begin(), defaultDeck.end(), id) == defaultDeck.end())
          report.modules.push_back({id, names[id], {}, 0});
      }
    }
  }
  // Integer division: 20 seeds give 5 for each module and record, and 3 seeds give 0, raised to 1.
  // Without module rows it is 0, so no match counts as baseline.
  report.moduleSeeds = report.modules.empty() ? 0 : std::max(1, options.seeds / 4);

  // startingData stays unset, so every worker begins with an empty data folder.
  MatchWorkersOptions workers;
  workers.executable = options.executable;
  workers.jobs = options.jobs;
  workers.arguments = {"--policy", kReferencePolicy};
  std::vector<Played> played;
  const auto add = [&](std::size_t record, std::optional<std::size_t> module, int seedNumber) {
    MatchJob job;
    // Depends only on the run's seed and the seed number, so a module match and the default deck's
    // match of the same number share a seed.
    job.seed = MatchSeed(options.seed, seedNumber);
    job.arguments = {"--opponent", report.records[record].name, "--opponent-modifier", "0"};
    if (module) {
      std::vector<std::int32_t> deck = defaultDeck;
      deck.back() = report.modules[*module].id;
      job.arguments.push_back("--deck");
      job.arguments.push_back(fmt::format("{}", fmt::join(deck, ",")));
    }
    workers.work.push_back(std::move(job));
    played.push_back({record, module, seedNumber});
  };
  // With 3 records, 2 modules and 20 seeds this queues 3 * 20 = 60 record matches, then 2 * 3 * 5
  // = 30 module matches.
  for (std::size_t record = 0; record < report.records.size(); ++record) {
    for (int seed = 1; seed <= options.seeds; ++seed) add(record, std::nullopt, seed);
  }
  for (std::size_t module = 0; module < report.modules.size(); ++module) {
    for (std::size_t record = 0; record < report.records.size(); ++record) {
      for (int seed = 1; seed <= report.moduleSeeds; ++seed) add(record, module, seed);
    }
  }
  std::fprintf(stderr, "kelvora: --simulate plays %zu matches, %d at a time\n", played.size(), options.jobs);

  workers.output = [&](int match, const std::string& text) {
    // Match numbers start at 1 and follow the order of the work list, so match 1 is played[0].
    const Played& what = played[static_cast<std::size_t>(match - 1)];
    const std::optional<Balance::MatchResult> result = Balance::ParseMatchResult(text);
    if (what.module) {
      Balance::ModuleRow& row = report.modules[*what.module];
      if (result) {
        row.results.push_back(*result);
      } else {
        ++row.failed;
      }
      return;
    }
    Balance::RecordRow& row = report.records[what.record];
    if (!result) {
      ++row.failed;
      return;
    }
    row.results.push_back(*result);
    // With 20 seeds, numbers 1 to 5 also enter the baseline, the same ones the module matches use.
    if (what.seedNumber <= report.moduleSeeds) report.baseline.push_back(*result);
  };
  outcome.allPlayed = PlayMatchesInWorkers(workers);
  // A worker can exit with 0 and still print no result that parses. Only the rows' failed counts
  // show that, so they are joined to the workers' own verdict.
  for (const Balance::RecordRow& row : report.records)
    outcome.allPlayed = outcome.allPlayed && row.failed == 0;
  for (const Balance::ModuleRow& row : report.modules)
    outcome.allPlayed = outcome.allPlayed && row.failed == 0;

  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fputs(Balance::FormatBalanceTable(report).c_str(), stdout);
  std::fflush(stdout);
  return outcome;
}

}  // namespace Kelvora
