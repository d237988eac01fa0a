/*
 * Checks which difficulty collection a record draw is served from, and how many errors it logs on
 * the way. A table of cases fills the three collections with records named after their collection,
 * so the name of a drawn record shows where it came from. Each case gets a new database and log
 * capture, then repeats the draw to check source, error count and variety.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/opponent/PlayerRecordsDB.h"

namespace {

using Kelvora::ProgressionTier;
using Kelvora::Drovane::PlayerRecordsDB;
using Kelvora::Drovane::PlayRecordSO;

// Names count up from 0, so "easy" with 3 gives easy0, easy1 and easy2; a count of 0 gives an
// empty collection.
std::vector<PlayerRecordsDB::Record> Records(const std::string& prefix, int count) {
  std::vector<PlayerRecordsDB::Record> records;
  for (int i = 0; i < count; ++i) {
    auto record = std::make_shared<PlayRecordSO>();
    record->RecordName = prefix + std::to_string(i);
    records.push_back(record);
  }
  return records;
}

TEST(PlayerRecordsDB, DrawsFromTheTiersCollectionOrTheNearestOneHoldingRecords) {
  struct Case {
    const char* what;
    int easy, medium, hard;
    ProgressionTier tier;
    // The prefix every drawn record's name starts with; empty: none is drawn.
    std::string from;
    // Error lines per draw.
    int errors;
  };
  // With medium empty, easy and hard are equally near and easy must win; with only easy filled, a
  // hard request has to go two tiers down.
  const std::vector<Case> cases = {
      {"easy", 3, 3, 3, ProgressionTier::EASY, "easy", 0},
      {"outside the tiers", 3, 3, 3, static_cast<ProgressionTier>(7), "easy", 0},
      {"random", 3, 3, 3, ProgressionTier::Random, "easy", 1},
      {"hard, one record", 3, 3, 1, ProgressionTier::HARD, "hard0", 0},
      {"medium empty", 2, 0, 2, ProgressionTier::MEDIUM, "easy", 1},
      {"easy empty", 0, 2, 2, ProgressionTier::EASY, "medium", 1},
      {"hard empty", 2, 0, 0, ProgressionTier::HARD, "easy", 1},
      {"all empty", 0, 0, 0, ProgressionTier::MEDIUM, "", 1},
  };
  // A fixed seed keeps the draws repeatable from run to run.
  engine::Random::Seed(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRecordsDB db;
    db.EasyCollection = Records("easy", c.easy);
    db.MediumCollection = Records("medium", c.medium);
    db.HardCollection = Records("hard", c.hard);
    engine::LogCapture log;
    constexpr int kDraws = 20;
    std::vector<std::string> seen;
    for (int draw = 0; draw < kDraws; ++draw) {
      const PlayerRecordsDB::Record record = db.GetRandomRecordByTier(c.tier);
      if (c.from.empty()) {
        EXPECT_EQ(record, nullptr);
        continue;
      }
      // Fatal, because the next line dereferences the record.
      ASSERT_NE(record, nullptr);
      EXPECT_TRUE(record->RecordName.starts_with(c.from)) << record->RecordName;
      if (std::find(seen.begin(), seen.end(), record->RecordName) == seen.end())
        seen.push_back(record->RecordName);
    }
    // A fallback logs on every draw, not just the first: 1 error times 20 draws is 20.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), c.errors * kDraws);
    if (c.tier == ProgressionTier::Random) {
      EXPECT_EQ(log.Count(engine::LogLevel::Error, "Random Tier to fetch record is not a good idea"), kDraws);
    }
    // Twenty draws from three records reach more than one of them.
    if (c.easy == 3 && c.from == "easy") {
      EXPECT_GT(seen.size(), 1u);
    }
  }
}

}  // namespace
