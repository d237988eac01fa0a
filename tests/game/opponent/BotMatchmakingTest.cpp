/*
 * Checks how an opponent's tier, level modifier and name are chosen and stored in the player's
 * record. CreateBot takes the battle count from the record, uses it to find a tier in the
 * progression's pattern, draws a modifier from that tier's range and then moves the count on. A
 * process-wide OpponentChoice can override parts of the result, so the test that sets it puts the
 * old value back. Some tests call GetMetaLevelModifier directly, which returns the modifier and
 * writes the tier to its last argument.
 */
#include "game/opponent/BotMatchmaking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/OpponentChoice.h"
#include "game/match/ProgressionDBSO.h"
#include "game/opponent/PlayerRecordsDB.h"
#include "game/save/UserDataBlob.h"

namespace {

using Kelvora::ProgressionTier;
using Kelvora::Drovane::CreateBot;
using Kelvora::Drovane::ProgressionDBSO;
using Kelvora::SaveSystem::UserDataBlob;
constexpr ProgressionTier E = ProgressionTier::EASY;
constexpr ProgressionTier M = ProgressionTier::MEDIUM;
constexpr ProgressionTier H = ProgressionTier::HARD;
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

// A progression whose tiers each have one modifier of their own, so the stored modifier tells
// which tier's range was drawn from.
ProgressionDBSO Progression(std::vector<ProgressionTier> pattern) {
  ProgressionDBSO progression;
  // Both ends of a range are equal, so the draw is certain and -5, 0 or 5 identifies the tier.
  progression.ProgressionDatas = {{E, {-5, -5}}, {M, {0, 0}}, {H, {5, 5}}};
  progression.ProgressionPattern = std::move(pattern);
  return progression;
}

// Repeats the table in Progression and has to change with it. Any tier other than E and M gives 5,
// so it is meant for real tiers, not for Random.
int ModifierOf(ProgressionTier tier) {
  return tier == E ? -5 : tier == M ? 0 : 5;
}

// The position is the count modulo the pattern length of 4, wrapped to be non-negative. -1 gives
// position 3, where the C++ % operator would give -1. The largest count, 2147483647, also gives 3,
// and it stays as it is because adding 1 would overflow.
TEST(BotMatchmaking, TiersFollowThePatternByBattleCountWhateverTheCount) {
  const ProgressionDBSO progression = Progression({E, E, M, H});
  struct Case {
    std::int32_t battleCount;
    ProgressionTier tier;
    std::int32_t countAfter;
  };
  const Case cases[] = {
      {0, E, 1},
      {1, E, 2},
      {2, M, 3},
      {3, H, 4},
      {4, E, 5},
      {5, E, 6},
      {6, M, 7},
      {7, H, 8},
      // Counts from a save that no match made: backwards from the pattern's end, and held at
      // the top of the range.
      {-1, H, 0},
      {-2, M, -1},
      {-4, E, -3},
      {-5, H, -4},
      {kTop, H, kTop},
      {kBottom, E, kBottom + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.battleCount);
    UserDataBlob record;
    record.BattleCount = c.battleCount;
    CreateBot(record, progression, "Alpha");
    EXPECT_EQ(record.CurrentBotTier, c.tier);
    EXPECT_EQ(record.CurrentBotLevelMod, ModifierOf(c.tier));
    EXPECT_EQ(record.CurrentBotName, "Alpha");
    EXPECT_EQ(record.BattleCount, c.countAfter);
  }
}

TEST(BotMatchmaking, ARandomEntryStoresTheRealTierItDrewAndUsesItsRange) {
  engine::Random::Seed(5);
  // A pattern of one entry makes every battle land on Random, whatever the count.
  const ProgressionDBSO progression = Progression({ProgressionTier::Random});
  std::set<ProgressionTier> seen;
  // One record serves the whole run, so its count climbs from battle to battle.
  UserDataBlob record;
  for (int battle = 0; battle < 200; ++battle) {
    CreateBot(record, progression, "Beta");
    // Random is an instruction to draw, so the record must hold the tier that came out of it; the
    // next check ties the modifier to that same tier.
    ASSERT_NE(record.CurrentBotTier, ProgressionTier::Random);
    ASSERT_EQ(record.CurrentBotLevelMod, ModifierOf(record.CurrentBotTier));
    seen.insert(record.CurrentBotTier);
  }
  EXPECT_EQ(seen, (std::set<ProgressionTier>{E, M, H}));
}

TEST(BotMatchmaking, ModifiersAreDrawnOverTheWholeRangeWithBothEnds) {
  engine::Random::Seed(9);
  struct Case {
    std::pair<int, int> range;
    std::set<int> values;
  };
  // Unlike the gem range of a match reward, the upper end can be drawn: {-1, 1} gives three
  // values, 1 among them.
  const Case cases[] = {{{2, 2}, {2}}, {{-1, 1}, {-1, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.first);
    ProgressionDBSO progression;
    progression.ProgressionDatas = {{H, c.range}};
    progression.ProgressionPattern = {H};
    std::set<int> seen;
    for (int draw = 0; draw < 200; ++draw) {
      // Starts as Random, which is not the expected answer, so a call that left the argument alone
      // would fail.
      ProgressionTier tier = ProgressionTier::Random;
      seen.insert(progression.GetMetaLevelModifier(draw, tier));
      EXPECT_EQ(tier, H);
    }
    EXPECT_EQ(seen, c.values);
  }
}

TEST(BotMatchmaking, TheMatchIsLoggedWithTheTiersName) {
  const ProgressionDBSO progression = Progression({E, M});
  UserDataBlob record;
  // Count 1 selects the second entry, MEDIUM, whose range gives 0. The log names the tier of the
  // match being set up, not of the one after it.
  record.BattleCount = 1;
  engine::LogCapture log;
  CreateBot(record, progression, "Gamma");
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Enemy Gamma : Tier MEDIUM : Meta Level Modifier 0"), 1);
}

// A balance run's forced opponent: the chosen modifier instead of the draw's, the tier of the
// chosen record's collection.
TEST(BotMatchmaking, TheProcesssOpponentChoiceOverridesTheDraw) {
  Kelvora::Drovane::PlayerRecordsDB records;
  auto hard = std::make_shared<Kelvora::Drovane::PlayRecordSO>();
  hard->RecordName = "Hard_1";
  auto unsorted = std::make_shared<Kelvora::Drovane::PlayRecordSO>();
  unsorted->RecordName = "Loose_1";
  records.HardCollection = {hard};
  // Both records can be found by name, but "Loose_1" is in no tier collection, so no tier can be
  // taken from it.
  records.PlayRecords = {hard, unsorted};
  // The draw on its own always gives EASY and -5, so any other stored value comes from the choice.
  const ProgressionDBSO progression = Progression({E});
  struct Case {
    std::string recordName;
    // Empty means no choice and keeps the drawn -5, even when the record changes the tier to HARD.
    // A chosen 0 is a real value and replaces the draw.
    std::optional<int> modifier;
    ProgressionTier tier;
    int storedModifier;
    int errors;
  };
  // An unknown name, or one without a collection, logs one error and keeps the drawn tier. A
  // chosen modifier still applies: "Missing" with 0 stores 0.
  const Case cases[] = {
      {"", 7, E, 7, 0},        {"Hard_1", std::nullopt, H, -5, 0},  {"Hard_1", 0, H, 0, 0},
      {"Missing", 0, E, 0, 1}, {"Loose_1", std::nullopt, E, -5, 1},
  };
  // A copy, since Current() returns the shared object that the cases below write to.
  const Kelvora::OpponentChoice before = Kelvora::OpponentChoice::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordName);
    Kelvora::OpponentChoice::Current().RecordName = c.recordName;
    Kelvora::OpponentChoice::Current().LevelModifier = c.modifier;
    UserDataBlob record;
    engine::LogCapture log;
    // Passing the records lets a chosen name be looked up; the tests without a choice leave this
    // argument out.
    CreateBot(record, progression, "Delta", &records);
    EXPECT_EQ(record.CurrentBotTier, c.tier);
    EXPECT_EQ(record.CurrentBotLevelMod, c.storedModifier);
    EXPECT_EQ(record.BattleCount, 1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), c.errors);
    EXPECT_EQ(record.CurrentBotName, "Delta");
  }
  // A challenge keeps the draw and goes by the player's own name.
  Kelvora::OpponentChoice::Current() = {};
  Kelvora::OpponentChoice::Current().OwnRecords = true;
  UserDataBlob record;
  CreateBot(record, progression, "Delta", &records);
  // The name passed in, "Delta", is replaced, while the modifier below is still the drawn one.
  EXPECT_EQ(record.CurrentBotName, Kelvora::Drovane::kOwnRecordOpponentName);
  EXPECT_EQ(record.CurrentBotLevelMod, -5);
  // Tests in the same process share this choice, and one left set would change their draws.
  Kelvora::OpponentChoice::Current() = before;
}

// Ranges the loader refuses, should a progression be made without it.
TEST(BotMatchmaking, AnUnusableProgressionGivesAnEasyOpponentOfTheSameLevel) {
  ProgressionDBSO empty;
  ProgressionDBSO missing;
  // Names a tier that has no range.
  missing.ProgressionPattern = {H};
  ProgressionDBSO reversed;
  // The lower end is above the upper one, so there is nothing to draw from.
  reversed.ProgressionDatas = {{M, {2, 1}}};
  reversed.ProgressionPattern = {M};
  for (const ProgressionDBSO* progression : {&empty, &missing, &reversed}) {
    // Made anew for each progression, so the count of 1 applies to a single call.
    engine::LogCapture log;
    // Starts as neither EASY nor a usable tier, which shows that the fallback writes the tier as
    // well as returning 0.
    ProgressionTier tier = ProgressionTier::Random;
    EXPECT_EQ(progression->GetMetaLevelModifier(3, tier), 0);
    EXPECT_EQ(tier, E);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  }
}

}  // namespace
