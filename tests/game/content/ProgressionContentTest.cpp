#include "game/content/ProgressionContent.h"

#include <gtest/gtest.h>

#include <string>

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
    std::string text;
    const char* path;
    const char* problem;
  };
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

TEST(ProgressionContent, TheCataloguesCarryTheProgression) {
  kelvora_test::TestWorld test;
  const Kelvora::Helper::SOReferenceCatalogues catalogues =
      Kelvora::Content::LoadGameContent(engine::ContentRoot()).catalogues;
  ASSERT_NE(catalogues.ProgressionDB, nullptr);
  EXPECT_EQ(catalogues.ProgressionDB->RoundHpMultiplier,
            LoadProgression(engine::ContentRoot() / "progression.json")->RoundHpMultiplier);
}

}  // namespace
