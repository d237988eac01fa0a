/*
 * Draws a recorded game for a tier and looks records up by identity or by name. A draw walks the
 * tiers in fallback order, asks Collection for each list and picks from the first one that isn't
 * empty; the lookups scan the lists in a fixed order, so the first match wins.
 */
#include "game/opponent/PlayerRecordsDB.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Kelvora::Drovane {
namespace {

// Where an empty collection looks next: the nearest tier first.
std::array<ProgressionTier, 3> FallbackOrder(ProgressionTier tier) {
  using enum ProgressionTier;
  switch (tier) {
    // EASY and HARD are equally near to MEDIUM; the tie goes to the easier one.
    case MEDIUM:
      return {MEDIUM, EASY, HARD};
    case HARD:
      return {HARD, MEDIUM, EASY};
    default:
      return {EASY, MEDIUM, HARD};
  }
}

}  // namespace

const std::vector<PlayerRecordsDB::Record>& PlayerRecordsDB::Collection(ProgressionTier tier) const {
  switch (tier) {
    case ProgressionTier::MEDIUM:
      return MediumCollection;
    case ProgressionTier::HARD:
      return HardCollection;
    default:
      return EasyCollection;
  }
}

PlayerRecordsDB::Record PlayerRecordsDB::GetRandomRecordByTier(ProgressionTier tier) const {
  if (tier == ProgressionTier::Random) engine::Log::Error("Random Tier to fetch record is not a good idea");
  const bool known =
      tier == ProgressionTier::EASY || tier == ProgressionTier::MEDIUM || tier == ProgressionTier::HARD;
  // Settled before the search, so that falling back from EASY is measured and logged against EASY,
  // not the odd value passed in.
  const ProgressionTier asked = known ? tier : ProgressionTier::EASY;
  for (const ProgressionTier candidate : FallbackOrder(asked)) {
    const std::vector<Record>& records = Collection(candidate);
    if (records.empty()) continue;
    if (candidate != asked) {
      engine::Log::Error("No {} records to replay; a {} record stands in", ProgressionTierName(asked),
                         ProgressionTierName(candidate));
    }
    const int index = engine::Random::Shared().Range(0, static_cast<int>(records.size()));
    return records[static_cast<std::size_t>(index)];
  }
  engine::Log::Error("No recorded games to replay: the opponent plays without one");
  return nullptr;
}

ProgressionTier PlayerRecordsDB::TierOf(const PlayRecordSO& record) const {
  for (const ProgressionTier tier : {ProgressionTier::EASY, ProgressionTier::MEDIUM, ProgressionTier::HARD}) {
    for (const Record& listed : Collection(tier)) {
      // Compares addresses, not contents: an equal copy of a listed record yields Random.
      if (listed.get() == &record) return tier;
    }
  }
  return ProgressionTier::Random;
}

PlayerRecordsDB::Record PlayerRecordsDB::FindByName(const std::string& name) const {
  for (const auto* list : {&EasyCollection, &MediumCollection, &HardCollection, &PlayRecords}) {
    for (const Record& record : *list) {
      // Empty slots are skipped, and PlayRecords comes last, so a tiered record wins over a
      // recorded match of the same name.
      if (record && record->RecordName == name) return record;
    }
  }
  return nullptr;
}

}  // namespace Kelvora::Drovane
