#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/SharedTypes.h"
#include "game/opponent/PlayRecordSO.h"

namespace Kelvora::Drovane {

// The recorded games the opponent replays, sorted by the tier they were measured at. A record
// may stand in more than one collection (one object, shared).
class PlayerRecordsDB {
 public:
  using Record = std::shared_ptr<const PlayRecordSO>;

  // Optional and read by nothing.
  Record DebugPlayerRecord;
  // Loaded and listed, never drawn from; a recorded match is added here too.
  std::vector<Record> PlayRecords;
  std::vector<Record> EasyCollection;
  std::vector<Record> MediumCollection;
  std::vector<Record> HardCollection;

  // A uniformly drawn record of `tier` from the shared seeded source. Random (with an error each
  // time) and values outside the tiers draw from EASY. An empty collection falls back to the
  // nearest one that holds records, with an error naming the tier; null when all are empty.
  Record GetRandomRecordByTier(ProgressionTier tier) const;
  // The collection of `tier`; EASY's for Random and values outside the tiers.
  const std::vector<Record>& Collection(ProgressionTier tier) const;
  // The tier whose collection holds `record` first (EASY, MEDIUM, HARD); none: Random.
  ProgressionTier TierOf(const PlayRecordSO& record) const;
  // The record whose RecordName is `name`, in any list; null
  // when none is.
  Record FindByName(const std::string& name) const;
};

}  // namespace Kelvora::Drovane
