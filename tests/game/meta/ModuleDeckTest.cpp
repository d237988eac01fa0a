/*
 * Checks the deck and upgrade rules of ModuleDeck on plain UserDataBlob records, without a save
 * file or a currency registry. Each call gets the record it may change and the catalogue of seven
 * ids, so a test sets fields, calls one operation and reads the same record back. Seeding fills in
 * what a record lacks, Swap and ShownSlots work by deck position, and TryUpgrade spends cards and
 * raises an event. Refused input shows up as a return value or a logged error, with the record
 * left as it was.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/EventController.h"
#include "game/core/EventSubscription.h"
#include "game/meta/ModuleDeck.h"
#include "game/meta/ModuleUpgradeData.h"
#include "game/save/UserDataBlob.h"

namespace {

using engine::LogLevel;
using Kelvora::Drovane::DeckCatalogue;
using Kelvora::Drovane::DeckSlot;
using Kelvora::Drovane::ModuleDeck;
using Kelvora::Drovane::UpgradeResult;
using Kelvora::Drovane::Gameplay::ModuleUpgradeData;
using Kelvora::SaveSystem::UserDataBlob;
using Ids = std::vector<std::int32_t>;
using Levels = std::map<std::int32_t, std::int32_t>;

// Ids 10-16, a deck of five, six unlocked, the table [2, 5, 10].
DeckCatalogue Seven() {
  // Three prices make 3 the top level: going from 0 to 1 costs 2 cards, from 1 to 2 costs 5, from
  // 2 to 3 costs 10.
  return {{10, 11, 12, 13, 14, 15, 16}, 5, 6, {2, 5, 10}};
}

// Collects upgrade events in the order they arrive.
struct Heard {
  std::vector<ModuleUpgradeData> upgrades;
  void On(const std::any& arg) {
    // The pointer form of any_cast gives null for a payload of another type, where the reference
    // form would throw.
    if (const auto* data = std::any_cast<ModuleUpgradeData>(&arg)) upgrades.push_back(*data);
  }
};

TEST(ModuleDeck, SeedingGivesANewPlayerTheStartAndEveryLaterIdItsEntries) {
  const Levels zeros{{10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}};
  struct Case {
    const char* name;
    UserDataBlob before;
    Ids deck;
    Ids unlocked;
    Levels cards;
    Levels levels;
    bool changed;
  };
  UserDataBlob fresh;
  // A record that has been seeded once already; seeding it again must change nothing and return
  // false.
  UserDataBlob seeded = fresh;
  ModuleDeck::Seed(seeded, Seven());
  // A record from before ids 15 and 16 were added, with its own deck, unlocks and progress.
  UserDataBlob older;
  // Reversed, so that a deck overwritten with the starting order would be noticed.
  older.PlayerDeck = {14, 13, 12, 11, 10};
  // Five unlocks where a new player gets six: a list that already has entries is kept, not topped
  // up.
  older.UnlockedModules = {10, 11, 12, 13, 14};
  older.ModuleUpgradeCards = {{10, 4}, {11, 0}, {12, 1}, {13, 0}, {14, 0}};
  older.ModuleMetaLevel = {{10, 2}, {11, 0}, {12, 1}, {13, 0}, {14, 0}};
  Levels olderCards = zeros;
  olderCards[10] = 4;
  olderCards[12] = 1;
  Levels olderLevels = zeros;
  olderLevels[10] = 2;
  olderLevels[12] = 1;
  const Case cases[] = {
      {"new player", fresh, {10, 11, 12, 13, 14}, {10, 11, 12, 13, 14, 15}, zeros, zeros, true},
      {"second boot", seeded, {10, 11, 12, 13, 14}, {10, 11, 12, 13, 14, 15}, zeros, zeros, false},
      {"later ids", older, {14, 13, 12, 11, 10}, {10, 11, 12, 13, 14}, olderCards, olderLevels, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const and Seed writes to its record, so it works on a copy.
    UserDataBlob record = c.before;
    EXPECT_EQ(ModuleDeck::Seed(record, Seven()), c.changed);
    EXPECT_EQ(record.PlayerDeck, c.deck);
    EXPECT_EQ(record.UnlockedModules, c.unlocked);
    EXPECT_EQ(record.ModuleUpgradeCards, c.cards);
    EXPECT_EQ(record.ModuleMetaLevel, c.levels);
  }
}

// Three errors in total: one for a deck of 2 where 5 are expected, one for level 7 lowered to 3
// and one for level -2 raised to 0.
TEST(ModuleDeck, SeedingReportsAWrongDeckLengthWithoutRepairAndClampsMetaLevels) {
  engine::LogCapture log;
  UserDataBlob record;
  record.PlayerDeck = {16, 10};
  record.ModuleMetaLevel = {{10, 7}, {11, -2}};
  ModuleDeck::Seed(record, Seven());
  EXPECT_EQ(record.PlayerDeck, (Ids{16, 10}));
  EXPECT_EQ(log.Count(LogLevel::Error, "Starting Deck Size doesnt match"), 1);
  EXPECT_EQ(record.ModuleMetaLevel.at(10), 3);
  EXPECT_EQ(record.ModuleMetaLevel.at(11), 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

TEST(ModuleDeck, ASwapReplacesTheTappedSlotEvenWithTheModuleTwiceInTheDeck) {
  UserDataBlob record;
  // Module 12 stands at positions 1 and 3. A swap that searched by id would replace the one at 1,
  // so the tap is on 3.
  record.PlayerDeck = {10, 12, 11, 12, 13};
  EXPECT_TRUE(ModuleDeck::Swap(record, Seven(), 3, 16));
  EXPECT_EQ(record.PlayerDeck, (Ids{10, 12, 11, 16, 13}));
  // Repeats are allowed; positions outside the deck and unknown modules change nothing.
  EXPECT_TRUE(ModuleDeck::Swap(record, Seven(), 0, 16));
  // Position 5 is one past the end of a deck of five.
  EXPECT_FALSE(ModuleDeck::Swap(record, Seven(), 5, 11));
  EXPECT_FALSE(ModuleDeck::Swap(record, Seven(), 1, 99));
  EXPECT_EQ(record.PlayerDeck, (Ids{16, 12, 11, 16, 13}));
}

TEST(ModuleDeck, AShortDeckShowsTheSlotsItHasAndUnknownIdsAreSkippedWithAnError) {
  engine::LogCapture log;
  UserDataBlob record;
  record.PlayerDeck = {10, 99, 12};
  const std::vector<DeckSlot> slots = ModuleDeck::ShownSlots(record, Seven());
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].Position, 0u);
  // Module 12 keeps its deck position 2 although it is the second slot shown, so the position can
  // still be handed to Swap.
  EXPECT_EQ(slots[1].Position, 2u);
  EXPECT_EQ(slots[1].ModuleId, 12);
  EXPECT_EQ(log.Count(LogLevel::Error, "The deck names module 99, which the catalogue does not have"), 1);
  // Skipping affects what is shown; the unknown id stays in the record.
  EXPECT_EQ(record.PlayerDeck, (Ids{10, 99, 12}));
}

TEST(ModuleDeck, AnUpgradeIsPaidWithTheCardsOfItsLevelUpToTheTableEnd) {
  struct Case {
    int level;
    int cards;
    UpgradeResult result;
    int levelAfter;
    int cardsAfter;
  };
  // With 6 cards at level 1, the price of 5 leaves 1. With 4 the upgrade is refused and the cards
  // stay. At level 3 there is no price left, so 50 cards are not touched.
  const Case cases[] = {
      {0, 2, UpgradeResult::Upgraded, 1, 0},       {1, 6, UpgradeResult::Upgraded, 2, 1},
      {1, 4, UpgradeResult::NotEnoughCards, 1, 4}, {2, 10, UpgradeResult::Upgraded, 3, 0},
      {3, 50, UpgradeResult::AtMaxLevel, 3, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    UserDataBlob record;
    record.ModuleMetaLevel[12] = c.level;
    record.ModuleUpgradeCards[12] = c.cards;
    record.UnlockedModules = {12};
    // At the top the card never counts as upgradable, whatever it holds.
    EXPECT_EQ(ModuleDeck::CanUpgrade(record, Seven(), 12), c.result == UpgradeResult::Upgraded);
    // Asked before TryUpgrade, which spends the cards: after the first case the module is at level
    // 1 with none left. Module 12 is the one module given cards, so the answer for any module must
    // match the answer for this one.
    EXPECT_EQ(ModuleDeck::AnyUpgradable(record, Seven()), c.result == UpgradeResult::Upgraded);
    EXPECT_EQ(ModuleDeck::TryUpgrade(record, Seven(), 12, "Bulwark"), c.result);
    EXPECT_EQ(record.ModuleMetaLevel[12], c.levelAfter);
    EXPECT_EQ(record.ModuleUpgradeCards[12], c.cardsAfter);
  }
}

TEST(ModuleDeck, AnUpgradeRaisesItsModuleAndNewLevelAndAFailedOneNothing) {
  Heard heard;
  // Declared after heard, so it is destroyed first and the bound address stays valid for as long
  // as the subscription exists.
  const EventSubscription subscription(EventID::EVENT_MODULE_UPGRADED, Callback::Bind(&heard, &Heard::On));
  UserDataBlob record;
  record.ModuleMetaLevel[11] = 1;
  // Enough for one upgrade at 5 cards. The 1 left is short of the 10 needed next, so the second
  // call fails and must raise no event. Module 11 is not added to UnlockedModules, and the upgrade
  // goes through all the same.
  record.ModuleUpgradeCards[11] = 6;
  EXPECT_EQ(ModuleDeck::TryUpgrade(record, Seven(), 11, "Gun Tuner"), UpgradeResult::Upgraded);
  EXPECT_EQ(ModuleDeck::TryUpgrade(record, Seven(), 11, "Gun Tuner"), UpgradeResult::NotEnoughCards);
  // The name is the one passed to TryUpgrade and the level is the one reached, not the one left.
  EXPECT_EQ(heard.upgrades, (std::vector<ModuleUpgradeData>{{"Gun Tuner", 2}}));
}

}  // namespace
