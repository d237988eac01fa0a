/*
 * Checks the progression between battles: a health multiplier that grows by stage, and a pattern
 * of tiers with a range of modifiers for each. Shipped values are compared first, and spoiled
 * documents must then be refused at the field to blame. Multiplier faults are given as whole
 * texts, tier faults as single changes to a valid document. The last test follows the multiplier
 * through the full content load into the catalogues.
 */
#include "game/content/ProgressionContent.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "game/content/GameContent.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Content::LoadProgression;

TEST(ProgressionContent, ShippedMultipliersGrowWithTheHealthStage) {
  const auto progression = LoadProgression(engine::ContentRoot() / "progression.json");
  ASSERT_NE(progression, nullptr);
  const float first = progression->RoundHpMultiplier.GetValueByLevel(1, false);
  const float second = progression->RoundHpMultiplier.GetValueByLevel(2, false);
  EXPECT_GT(first, 1.0f);
  EXPECT_GT(second, first);
}

TEST(ProgressionContent, FaultsNameTheFileAndTheField) {
  struct Case {
    // The whole document as text, because one case is not an object at all.
    std::string text;
    const char* path;
    const char* problem;
  };
  // Linear adds CommonDiff once per stage: 1 - 0.75 gives 0.25 at stage 1, which passes, and -0.5
  // at stage 2, which is refused. Exponential multiplies by it once per stage: 2 * 10 is 20 at
  // stage 1, and 200 at stage 2 breaks the limit of 100. These texts have no pattern or ranges, so
  // they also depend on the multiplier being checked first.
  const Case cases[] = {
      {"[]", "/", "expected an object"},
      {"{}", "/RoundHpMultiplier", "missing field"},
      {R"({"RoundHpMultiplier": {"BaseValue": 1, "CommonDiff": 0, "calcType": "Square"}})",
       "/RoundHpMultiplier/calcType", "expected \"Linear\" or \"Exponential\""},
      {R"({"RoundHpMultiplier": {"BaseValue": 1, "CommonDiff": -1, "calcType": "Linear"}})",
       "/RoundHpMultiplier", "gives 0 at health stage 1"},
      {R"({"RoundHpMultiplier": {"BaseValue": 1, "CommonDiff": -0.75, "calcType": "Linear"}})",
       "/RoundHpMultiplier", "gives -0.5 at health stage 2"},
      {R"({"RoundHpMultiplier": {"BaseValue": 2, "CommonDiff": 10, "calcType": "Exponential"}})",
       "/RoundHpMultiplier", "gives 200 at health stage 2; it must be at most 100"},
      {R"({"RoundHpMultiplier": {"BaseValue": 1e7, "CommonDiff": 0, "calcType": "Linear"}})",
       "/RoundHpMultiplier/BaseValue", "must lie between -1000000 and 1000000"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "progression.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kelvora_test::ExpectContentFault(
        file, c.text, [&] { LoadProgression(file); }, c.path, c.problem);
  }
}

TEST(ProgressionContent, ShippedTiersRepeatOverEightBattlesWithARangeForEachTier) {
  using Kelvora::ProgressionTier;
  const auto progression = LoadProgression(engine::ContentRoot() / "progression.json");
  // The pairs are the lowest and highest modifier. Random has no entry although the pattern ends
  // with it, since it stands for the other tiers.
  const std::map<ProgressionTier, std::pair<int, int>> ranges{
      {ProgressionTier::EASY, {-1, 0}}, {ProgressionTier::MEDIUM, {0, 1}}, {ProgressionTier::HARD, {1, 2}}};
  EXPECT_EQ(progression->ProgressionDatas, ranges);
  EXPECT_EQ(
      progression->ProgressionPattern,
      (std::vector<ProgressionTier>{ProgressionTier::EASY, ProgressionTier::EASY, ProgressionTier::MEDIUM,
                                    ProgressionTier::EASY, ProgressionTier::MEDIUM, ProgressionTier::HARD,
                                    ProgressionTier::MEDIUM, ProgressionTier::Random}));
}

// The pattern and the ranges: every fault that would divide by an empty pattern, look up a tier
// without a range or draw from an empty one is refused where it is written.
TEST(ProgressionContent, TierFaultsNameTheFileAndTheField) {
  // Kept to four pattern entries, one for each tier name, so the indices in the expected paths are
  // easy to follow.
  const nlohmann::json good = nlohmann::json::parse(R"({
    "RoundHpMultiplier": {"BaseValue": 1.5, "CommonDiff": 0.25, "calcType": "Linear"},
    "ProgressionDatas": {"EASY": [-1, 0], "MEDIUM": [0, 1], "HARD": [1, 2]},
    "ProgressionPattern": ["EASY", "MEDIUM", "HARD", "Random"]})");
  // With only EASY left, pattern entry 0 still has its range and entry 1, MEDIUM, is the first
  // without one.
  const nlohmann::json easyOnly = nlohmann::json::parse(R"({"EASY": [0, 0]})");
  struct Case {
    const char* at;
    std::optional<nlohmann::json> value;
    const char* path;
    const char* problem;
  };
  // A missing range is reported at the pattern entry that needs it, not under ProgressionDatas:
  // without HARD the fault is at /ProgressionPattern/2. Names are case-sensitive, so "Medium" and
  // "Hard" are refused. A reversed range such as [2, 1] holds nothing to draw from.
  const Case cases[] = {
      {"/ProgressionPattern", nlohmann::json::array(), "/ProgressionPattern", "is empty"},
      {"/ProgressionPattern", std::nullopt, "/ProgressionPattern", "missing field"},
      {"/ProgressionPattern/1", "Medium", "/ProgressionPattern/1", "expected Random, EASY, MEDIUM or HARD"},
      {"/ProgressionDatas/HARD", std::nullopt, "/ProgressionPattern/2", "needs a range for HARD"},
      {"/ProgressionDatas", easyOnly, "/ProgressionPattern/1", "needs a range for MEDIUM"},
      {"/ProgressionDatas/HARD", nlohmann::json::array({2, 1}), "/ProgressionDatas/HARD",
       "the lowest modifier 2 is above the highest 1"},
      {"/ProgressionDatas/Random", nlohmann::json::array({0, 0}), "/ProgressionDatas/Random",
       "Random stands for the other tiers"},
      {"/ProgressionDatas/Hard", nlohmann::json::array({0, 0}), "/ProgressionDatas/Hard",
       "expected EASY, MEDIUM or HARD"},
      {"/ProgressionDatas/EASY", nlohmann::json::array({0}), "/ProgressionDatas/EASY",
       "expected [lowest, highest]"},
      {"/ProgressionDatas/EASY/1", 5000, "/ProgressionDatas/EASY/1", "must lie between -1000 and 1000"},
      {"/ProgressionDatas/EASY/0", 0.5, "/ProgressionDatas/EASY/0", "expected"},
      {"/Pattern", nlohmann::json::array({"EASY"}), "/Pattern", "unknown field"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "progression.json";
  kelvora_test::WriteBytes(file, good.dump());
  // Proves that the base document loads, so a refusal below comes from the changed field and not
  // from the base.
  ASSERT_NO_THROW(LoadProgression(file));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    kelvora_test::ExpectContentFault(
        file, kelvora_test::WithField(good, c.at, c.value).dump(), [&] { LoadProgression(file); }, c.path,
        c.problem);
  }
}

TEST(ProgressionContent, TheCataloguesCarryTheProgression) {
  kelvora_test::TestWorld test;
  const Kelvora::Helper::SOReferenceCatalogues catalogues =
      Kelvora::Content::LoadGameContent(engine::ContentRoot()).catalogues;
  // Must stop the test when null, as the next check dereferences the pointer.
  ASSERT_NE(catalogues.ProgressionDB, nullptr);
  // The two sides come from separate loads, so the multipliers are compared by value and not by
  // address.
  EXPECT_EQ(catalogues.ProgressionDB->RoundHpMultiplier,
            LoadProgression(engine::ContentRoot() / "progression.json")->RoundHpMultiplier);
}

}  // namespace
