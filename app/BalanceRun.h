#pragma once

#include <cstdint>
#include <string>

#include "game/core/SOReferenceProvider.h"

namespace Kelvora {

// A balance run (--simulate): the reference policy, from a fresh player record with the default
// deck, against every record of the shipped tier collections at level modifier 0, `seeds`
// matches a record (the seeds MatchSeed(seed, 1..seeds)); then the module table: for every
// module outside the default deck, the default deck with its last slot replaced by that module,
// over the same records and the first quarter of the seeds (at least one), against the default
// deck's results on those seeds. One match per worker process, `jobs` at a time.
struct BalanceRunOptions {
  std::string executable;
  int seeds = 20;
  int jobs = 1;
  std::uint64_t seed = 1;
};

// The reference policy of every balance run; fixed, so that tables of different days compare.
inline constexpr const char* kReferencePolicy = "sharp";

// The outcome of a run: the table printed; `noRecords` when the catalogue holds none.
struct BalanceRunResult {
  bool noRecords = false;
  bool allPlayed = true;
};

// Plays the run on the catalogues the content gave and prints the table.
BalanceRunResult RunBalance(const BalanceRunOptions& options,
                            const Helper::SOReferenceCatalogues& catalogues);

}  // namespace Kelvora
