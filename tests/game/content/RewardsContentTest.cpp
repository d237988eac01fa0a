/*
 * Tests the reward loader from two sides: the shipped rewards.json must load and keep a few
 * balance rules, and damaged copies of it must be refused. Each damaged copy starts from the
 * shipped JSON, has one value changed or removed, and goes through a temporary file so that the
 * loader reads it as it would the real one. The expected fault is given as a JSON path and a piece
 * of the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/ContentFiles.h"
#include "game/content/RewardsContent.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Content::LoadRewards;

TEST(RewardsContent, ShippedRewardsLoad) {
  const auto rewards = LoadRewards(engine::ContentRoot() / "rewards.json");
  ASSERT_NE(rewards, nullptr);
  EXPECT_GT(rewards->WinConfig.XP.x, rewards->LoseConfig.XP.x) << "a win pays more than a loss";
  EXPECT_GT(rewards->WinConfig.Gems.x, rewards->LoseConfig.Gems.x);
  EXPECT_TRUE(rewards->OnlyRewardCardUnlocked);
  ASSERT_FALSE(rewards->ChestConfig.empty());
  EXPECT_TRUE(rewards->ChestConfig.front().UnlocksNewModule);
  // A level far past the list falls back to the last chest; back() relies on the non-empty check
  // above.
  EXPECT_EQ(rewards->ChestForLevel(100000), rewards->ChestConfig.back());
}

TEST(RewardsContent, FaultsNameTheFileAndTheField) {
  const nlohmann::json good = engine::LoadJsonFile(engine::ContentRoot() / "rewards.json");
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* expectedPath;
    const char* problem;
  };
  const Case cases[] = {
      {"/ChestConfig", nlohmann::json::array(), "/ChestConfig", "must hold at least one chest"},
      {"/WinConfig/Gems", nlohmann::json::array({10, 5}), "/WinConfig/Gems",
       "the maximum 5 is below the minimum 10"},
      {"/WinConfig/XP", nlohmann::json::array({5}), "/WinConfig/XP", "expected [minimum, maximum]"},
      {"/LoseConfig/XP/0", -1, "/LoseConfig/XP/0", "must not be negative"},
      {"/LoseConfig/Gems/1", 100001, "/LoseConfig/Gems/1", "must be at most 100000"},
      {"/ChestConfig/0/CardsPerModule", nlohmann::json::array({3, 2}), "/ChestConfig/0/CardsPerModule",
       "the maximum 2 is below the minimum 3"},
      {"/ChestConfig/0/UpgradeCardsCount", -1, "/ChestConfig/0/UpgradeCardsCount",
       "must lie between 0 and 1000"},
      {"/ChestConfig/0/Cards", 2, "/ChestConfig/0/Cards", "unknown field"},
      {"/OnlyRewardCardUnlocked", "yes", "/OnlyRewardCardUnlocked", "expected"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "rewards.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json broken = good;
    // Assigning through a JSON pointer also creates a missing key, which is how the unknown field
    // "Cards" gets into the first chest.
    broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
    kelvora_test::ExpectContentFault(
        file, broken.dump(), [&] { LoadRewards(file); }, c.expectedPath, c.problem);
  }
  // Removal needs its own step because the table can only assign values.
  nlohmann::json missing = good;
  missing["ChestConfig"][0].erase("UnlocksNewModule");
  kelvora_test::ExpectContentFault(
      file, missing.dump(), [&] { LoadRewards(file); }, "/ChestConfig/0/UnlocksNewModule", "missing field");
}

}  // namespace
