/*
 * Runs the match reward code on small chest tables, experience curves and player records built by
 * hand, and compares the outcome with worked numbers. One test calls Grant with its own record and
 * Rng; the rest go through GrantAndSave, which takes no record and works on the one the fixture
 * holds, so tests that need a given state write record() first and read SavedRecord() afterwards.
 * Won experience fills levels, a filled level grants one chest, and the chest turns into card
 * entries in the outcome and the record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/meta/MatchRewards.h"
#include "game/meta/ModuleDeck.h"
#include "tests/game/meta/CurrencyTestSupport.h"

namespace {

using engine::LogLevel;
using Kelvora::CurrencyType;
using Kelvora::Drovane::ChestRewardConfig;
using Kelvora::Drovane::MatchOutcome;
using Kelvora::Drovane::MatchRewards;
using Kelvora::Drovane::RewardCatalogue;
using Kelvora::Drovane::RewardsDB;

// Error text counted in the log; one such error stands for one pick that found no eligible module.
constexpr const char* kTooFew = "Not Enough Unique shapes to reward";

// 100 experience at level 0, 25 more at each level after it.
int Target(int level) {
  // Gives 100, 125, 150 and 175 for levels 0 to 3, the numbers the cases below are worked from.
  return 100 + 25 * level;
}

// A chest that only unlocks, and one that only gives `picks` modules `x` to `y` cards each.
ChestRewardConfig Unlock(int cards) {
  return {true, cards, 0, {0, 0}};
}
ChestRewardConfig Picks(int picks, int x, int y) {
  return {false, 0, picks, {x, y}};
}

// Equal bounds leave one possible draw, so a win gives exactly 7 gems and `xp` experience. A loss
// has other amounts, so a win paid from LoseConfig would show up in the totals.
RewardsDB Rewards(std::int32_t xp, std::vector<ChestRewardConfig> chests, bool onlyUnlocked = true) {
  RewardsDB rewards;
  rewards.WinConfig = {{7, 7}, {xp, xp}};
  rewards.LoseConfig = {{1, 1}, {0, 0}};
  rewards.OnlyRewardCardUnlocked = onlyUnlocked;
  rewards.ChestConfig = std::move(chests);
  return rewards;
}

// Six modules, none unlocked from the start, four meta levels.
RewardCatalogue SixModules() {
  return {{1, 2, 3, 4, 5, 6}, 4};
}

class MatchRewardsTest : public kelvora_test::CurrencyFixture {
 protected:
  // The registry is added on top of the base fixture's state, so the base SetUp has to run first,
  // and the registry is started before a test asks it for a count.
  void SetUp() override {
    CurrencyFixture::SetUp();
    registry_ = &AddRegistry(ThreeCurrencies());
    registry_->StartProcess(nullptr);
    // GrantWin passes no Rng, so the shared generator is seeded to keep runs repeatable.
    engine::Random::Seed(5);
  }

  MatchOutcome GrantWin(const RewardsDB& rewards, const RewardCatalogue& catalogue = SixModules()) {
    return MatchRewards::GrantAndSave(rewards, true, catalogue, Target);
  }

  Kelvora::Pelliq::CurrencyManager* registry_ = nullptr;
};

// The ranges are read in two ways: {5, 10} gives 5 to 9 gems, while a card range of {2, 4} can
// give 4. A range with equal ends still gives its one value.
TEST_F(MatchRewardsTest, GemsAndExperienceExcludeTheBoundAndChestCardsIncludeTheirMaximum) {
  struct Case {
    Kelvora::Drovane::RewardRange range;
    std::set<std::int32_t> values;
  };
  const Case cases[] = {{{5, 10}, {5, 6, 7, 8, 9}}, {{7, 7}, {7}}, {{0, 1}, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.x);
    RewardsDB rewards;
    rewards.WinConfig = {c.range, c.range};
    std::set<std::int32_t> gems;
    std::set<std::int32_t> xp;
    // Kept outside the loop: an Rng rebuilt from the same seed for each draw would repeat one
    // value.
    engine::Rng rng(3);
    for (int draw = 0; draw < 300; ++draw) {
      Kelvora::SaveSystem::UserDataBlob record;
      record.CurrentXP = 0;
      // Far above the 9 experience a draw can give at most, so no level fills and no chest is due
      // from the empty ChestConfig.
      record.TargetXP = 1000000;
      const MatchOutcome outcome = MatchRewards::Grant(
          rewards, true, record, SixModules(), [](int) { return 1000000; }, rng);
      gems.insert(outcome.Gems);
      xp.insert(outcome.XPGain);
    }
    EXPECT_EQ(gems, c.values);
    EXPECT_EQ(xp, c.values);
  }

  // CardsPerModule (2, 4): 2, 3 or 4 cards; one level gained each time.
  const RewardsDB rewards = Rewards(1, {Picks(1, 2, 4)});
  std::set<std::int32_t> cards;
  engine::Rng rng(9);
  for (int draw = 0; draw < 300; ++draw) {
    Kelvora::SaveSystem::UserDataBlob record;
    record.UnlockedModules = {1, 2};
    // 99 + 1 reaches the target of 100, which fills one level and opens the single chest.
    record.CurrentXP = 99;
    record.TargetXP = 100;
    const MatchOutcome outcome = MatchRewards::Grant(rewards, true, record, SixModules(), Target, rng);
    ASSERT_EQ(outcome.Cards.size(), 1u);
    cards.insert(outcome.Cards[0].Count);
  }
  EXPECT_EQ(cards, (std::set<std::int32_t>{2, 3, 4}));
}

// The third case in numbers: 295 experience at level 1 pays 125, then 150, and leaves 20 towards
// the 175 of level 3. Its chests are entry 1 and, for level 2, the last entry again.
TEST_F(MatchRewardsTest, ExperienceFillsLevelsAndGrantsTheirChestsInTheRecordAndTheSavedFile) {
  const ChestRewardConfig a = Picks(1, 1, 1);
  const ChestRewardConfig b = Picks(2, 1, 1);
  struct Case {
    const char* name;
    std::int32_t xp, target, level, gain;
    std::int32_t endXP, endTarget, endLevel;
    std::vector<ChestRewardConfig> chests;
  };
  const Case cases[] = {
      {"40 of 100, 30 more", 40, 100, 0, 30, 70, 100, 0, {}},
      {"90 of 100 at level 0, 10 more", 90, 100, 0, 10, 0, 125, 1, {a}},
      // Past the end of ChestConfig, the last entry.
      {"two levels from level 1", 0, 125, 1, 125 + 150 + 20, 20, 175, 3, {b, b}},
      {"three levels from level 0", 50, 100, 0, 50 + 125 + 150, 0, 175, 3, {a, b, b}},
      {"nothing gained", 40, 100, 2, 0, 40, 100, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record() = Kelvora::SaveSystem::UserDataBlob{};
    // With six modules open, even the case with 1 + 2 + 2 picks finds a fresh module for each
    // pick.
    record().UnlockedModules = {1, 2, 3, 4, 5, 6};
    record().CurrentXP = c.xp;
    record().TargetXP = c.target;
    record().XPLevel = c.level;
    const std::int64_t gems = registry_->GetCurrencyCount(CurrencyType::CURRENCY_GEMS);
    const MatchOutcome outcome = GrantWin(Rewards(c.gain, {a, b}));
    EXPECT_EQ(outcome.RewardsGranted, c.chests);
    EXPECT_EQ(outcome.LevelsGained(), c.endLevel - c.level);
    // One step per filled level, plus one for a bar left partly full. The check on gain matters in
    // the last case, which ends at 40 but has no step because nothing was won.
    EXPECT_EQ(outcome.Steps.size(), c.chests.size() + (c.gain > 0 && c.endXP > 0 ? 1u : 0u));
    // The live record and the saved one are held to the same values, so a grant that changed one
    // without the other fails here.
    for (const auto& blob : {record(), SavedRecord()}) {
      EXPECT_EQ(blob.CurrentXP, c.endXP);
      // The current level's target comes from the record until that level fills: the last case
      // keeps 100 at level 2 although Target(2) is 150.
      EXPECT_EQ(blob.TargetXP, c.endTarget);
      EXPECT_EQ(blob.XPLevel, c.endLevel);
      EXPECT_EQ(blob.Currencies[2], gems + 7) << "the gems are in the same save";
    }
    // The chests give one card per pick and the record started without cards, so the sum of the
    // counts equals the number of entries.
    std::int32_t cards = 0;
    for (const auto& [id, count] : SavedRecord().ModuleUpgradeCards) cards += count;
    EXPECT_EQ(cards, static_cast<std::int32_t>(outcome.Cards.size()));
  }
}

// Only unlocked modules below the top meta level get cards, each once a match, one error per pick
// left over; an unlocked module is added to the cards it had, and gets no picks the same match.
TEST_F(MatchRewardsTest, ChestsPickEachEligibleModuleOnceAndLogAnErrorPerMissingPick) {
  struct Case {
    bool onlyUnlocked;
    std::set<std::int32_t> picked;
    int errors;
  };
  // Five picks. Module 2 is at the top level and 4 is unlocked by this chest, which leaves 1 and
  // 3, so three picks fail. With locked modules admitted, 5 and 6 join and one fails.
  const Case cases[] = {{true, {1, 3}, 3}, {false, {1, 3, 5, 6}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onlyUnlocked);
    record() = Kelvora::SaveSystem::UserDataBlob{};
    record().UnlockedModules = {1, 2, 3};
    // Module 6 sits at 3, one below the top of 4, and so stays eligible.
    record().ModuleMetaLevel = {{2, 4}, {6, 3}};
    record().ModuleUpgradeCards = {{4, 3}, {1, 1}};
    record().CurrentXP = 99;
    record().TargetXP = 100;
    engine::LogCapture log;
    const MatchOutcome outcome = GrantWin(Rewards(1, {{true, 2, 5, {1, 1}}}, c.onlyUnlocked));
    EXPECT_EQ(log.Count(LogLevel::Error, kTooFew), c.errors);
    ASSERT_FALSE(outcome.Cards.empty());
    EXPECT_TRUE(outcome.Cards[0].IsModuleUnlock);
    EXPECT_EQ(outcome.Cards[0].ModuleId, 4);
    std::set<std::int32_t> picked;
    // Starts at 1 because the unlock takes the first entry.
    for (std::size_t i = 1; i < outcome.Cards.size(); ++i) {
      EXPECT_FALSE(outcome.Cards[i].IsModuleUnlock);
      picked.insert(outcome.Cards[i].ModuleId);
    }
    EXPECT_EQ(picked.size(), outcome.Cards.size() - 1) << "no module twice";
    const Kelvora::SaveSystem::UserDataBlob saved = SavedRecord();
    EXPECT_EQ(saved.UnlockedModules, (std::vector<std::int32_t>{1, 2, 3, 4}));
    // Module 4 held 3 cards while still locked; the 2 that come with the unlock are added to them.
    EXPECT_EQ(saved.ModuleUpgradeCards.at(4), 3 + 2);
    EXPECT_EQ(saved.ModuleUpgradeCards.at(1), 1 + 1);
    EXPECT_EQ(picked, c.picked);
  }
}

TEST_F(MatchRewardsTest, ANewPlayerHoldsTheStartingUnlocksAndUnlocksTheNextModuleOfTheCatalogue) {
  // The boot seeds a new player's unlocks before any match.
  Kelvora::Drovane::ModuleDeck::Seed(record(), {{1, 2, 3, 4, 5, 6}, 5, 3, {2, 5, 10, 20}});
  record().CurrentXP = 99;
  record().TargetXP = 100;
  // One level is filled, so the second chest stays closed; its two picks would otherwise raise the
  // entry count above 1.
  const MatchOutcome outcome = GrantWin(Rewards(1, {Unlock(1), Picks(2, 1, 1)}));
  ASSERT_EQ(outcome.Cards.size(), 1u);
  EXPECT_EQ(outcome.Cards[0].ModuleId, 4);
  EXPECT_EQ(SavedRecord().UnlockedModules, (std::vector<std::int32_t>{1, 2, 3, 4}));

  // Everything unlocked: the unlock is skipped without a word.
  record().CurrentXP = 99;
  record().TargetXP = 100;
  // The first win raised the level; back at 0, the next one fills the same level again.
  record().XPLevel = 0;
  record().UnlockedModules = {1, 2, 3, 4, 5, 6};
  engine::LogCapture log;
  EXPECT_TRUE(GrantWin(Rewards(1, {Unlock(1)})).Cards.empty());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A curve that asks for no experience would fill the bar forever: each level counts as 1.
TEST_F(MatchRewardsTest, ATargetBelowOneCountsAsOneWithAnError) {
  engine::LogCapture log;
  // Three experience at a cost of 1 each fill three levels. The chest has no picks and no unlock,
  // so it adds no missing-pick errors to the log.
  const MatchOutcome outcome =
      MatchRewards::GrantAndSave(Rewards(3, {Picks(0, 0, 0)}), true, SixModules(), [](int) { return 0; });
  EXPECT_EQ(outcome.LevelsGained(), 3);
  EXPECT_EQ(SavedRecord().XPLevel, 3);
  EXPECT_EQ(SavedRecord().TargetXP, 1);
  EXPECT_GE(log.CountLevel(LogLevel::Error), 3);
  // A zero target yields an empty bar instead of a division by zero.
  EXPECT_EQ(MatchRewards::Fill(5, 0), 0.0f);
}

}  // namespace
