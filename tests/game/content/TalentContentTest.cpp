/*
 * Checks what the talent loader accepts and how it refuses the rest. One test loads the shipped
 * talents.json and ties its icons to the sprite definitions, another writes a small file to a
 * temporary directory and compares the loaded fields, and the last feeds in a table of damaged
 * documents. Those texts are assembled by nested lambdas, so one call spoils a single member while
 * the rest of the document stays valid.
 */
#include "game/content/TalentContent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SpriteDefinition.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ContentError;
using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::TalentType;
using Kelvora::Content::ContentReferences;
using Kelvora::Content::LoadTalents;

TEST(TalentContent, ShippedTalentsComeInTypeOrderWithAtlasIconsAndSensibleCurves) {
  ContentReferences references;
  const auto catalogue = LoadTalents(engine::ContentRoot() / "talents.json", references);
  std::set<std::string> sprites;
  for (const auto& sprite : engine::LoadSpriteDefinitions(engine::ContentRoot() / "sprites.json"))
    sprites.insert(sprite.name);

  // This has to be an ASSERT: the loop indexes the first three entries, and going on with a
  // shorter list would read past its end.
  ASSERT_EQ(catalogue->Talents.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& talent = *catalogue->Talents[i];
    SCOPED_TRACE(talent.DisplayName);
    // Position and enum value must agree, so reordering the enumerators of TalentType means
    // reordering the shipped file as well.
    EXPECT_EQ(talent.Type, static_cast<TalentType>(i));
    EXPECT_TRUE(sprites.contains(talent.DisplayIcon)) << talent.DisplayIcon;
    EXPECT_FALSE(talent.DisplayDescription.empty());
    EXPECT_EQ(talent.Level, 1);
    // Multipliers: no effect at level 1, then growing.
    EXPECT_FLOAT_EQ(talent.GetValue(1), 1.0f);
    EXPECT_GT(talent.GetValue(2), talent.GetValue(1));
    EXPECT_GE(talent.GetCost(1), 10);
    EXPECT_GT(talent.GetCost(2), talent.GetCost(1));
  }
}

TEST(TalentContent, ReadsEveryField) {
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "talents.json";
  // The three objects stand in enum order, which the loader insists on. Between them they use both
  // curve types and both values of the percentage flag, and they show what is still legal: an
  // empty description, a curve that stays flat and a price of zero.
  kelvora_test::WriteBytes(file, R"({"talents": [
      {"Type": "MOTHERSHIP_HP", "DisplayName": "Hull", "DisplayDescription": "More hull.",
       "DisplayIcon": "glyph_shield", "isValuePercentage": true,
       "Value": {"BaseValue": 1, "CommonDiff": 0.05, "calcType": "Linear"},
       "Cost": {"BaseValue": 10, "CommonDiff": 5, "calcType": "Linear"}},
      {"Type": "DRONE_DAMAGE", "DisplayName": "Guns", "DisplayDescription": "",
       "DisplayIcon": "drone_fighter", "isValuePercentage": false,
       "Value": {"BaseValue": 2, "CommonDiff": 1.1, "calcType": "Exponential"},
       "Cost": {"BaseValue": 12, "CommonDiff": 2, "calcType": "Exponential"}},
      {"Type": "DRONE_HP", "DisplayName": "Armour", "DisplayDescription": "Tougher.",
       "DisplayIcon": "glyph_heal", "isValuePercentage": true,
       "Value": {"BaseValue": 1, "CommonDiff": 0, "calcType": "Linear"},
       "Cost": {"BaseValue": 0, "CommonDiff": 0, "calcType": "Linear"}}]})");
  ContentReferences references;
  const auto catalogue = LoadTalents(file, references);
  ASSERT_EQ(catalogue->Talents.size(), 3u);
  const auto& hull = *catalogue->Talents[0];
  EXPECT_EQ(hull.Type, TalentType::MOTHERSHIP_HP);
  EXPECT_EQ(hull.DisplayName, "Hull");
  EXPECT_EQ(hull.DisplayDescription, "More hull.");
  EXPECT_EQ(hull.DisplayIcon, "glyph_shield");
  EXPECT_TRUE(hull.isValuePercentage);
  EXPECT_EQ(hull.Value, DerivativeValue(1.0f, 0.05f, CalcType::Linear));
  EXPECT_EQ(hull.Cost, DerivativeValue(10.0f, 5.0f, CalcType::Linear));
  const auto& guns = *catalogue->Talents[1];
  EXPECT_EQ(guns.Type, TalentType::DRONE_DAMAGE);
  EXPECT_FALSE(guns.isValuePercentage);
  EXPECT_EQ(guns.Value, DerivativeValue(2.0f, 1.1f, CalcType::Exponential));
  // A talent's level 1 is step 0 of its curve, so level 3 costs 12 x 2^2 = 48. Counting from the
  // level itself would give 12 x 2^3 = 96.
  EXPECT_EQ(guns.GetCost(3), 48);
  EXPECT_EQ(catalogue->Talents[2]->Type, TalentType::DRONE_HP);
  // The lookup must hand out the catalogue's own object, so addresses are compared and not
  // contents.
  EXPECT_EQ(catalogue->GetTalentByType(TalentType::DRONE_HP), catalogue->Talents[2].get());
}

// Each broken file is refused with the file, the path of the field at fault and the problem.
TEST(TalentContent, FaultsNameTheFileAndTheField) {
  // A talent object, its members in authored order; `changes` replaces a member's value, or
  // leaves the member out when the new value is empty.
  using Members = std::vector<std::pair<std::string, std::string>>;
  // Values are pasted in as raw JSON, so a string has to bring its own quotes: two quote
  // characters give an empty JSON string, while a C++ string with nothing in it removes the
  // member.
  auto entry = [](const std::string& type, const Members& changes = {}) {
    const std::string curve = R"({"BaseValue": 1, "CommonDiff": 1, "calcType": "Linear"})";
    Members members{{"Type", "\"" + type + "\""},
                    {"DisplayName", R"("N")"},
                    {"DisplayDescription", R"("D")"},
                    {"DisplayIcon", R"("gem")"},
                    {"isValuePercentage", "true"},
                    {"Value", curve},
                    {"Cost", curve}};
    std::string text = "{";
    for (auto& [key, value] : members) {
      for (const auto& [changedKey, changedValue] : changes) {
        if (changedKey == key) value = changedValue;
      }
      if (value.empty()) continue;
      // The text begins as a lone brace, so a length above 1 means a member is already written.
      // Testing the length and not the loop position keeps the commas right when Type, the first
      // member, is left out.
      if (text.size() > 1) text += ", ";
      text += "\"" + key + "\": " + value;
    }
    return text + "}";
  };
  auto three = [&](const std::string& first) {
    return R"({"talents": [)" + first + ", " + entry("DRONE_DAMAGE") + ", " + entry("DRONE_HP") + "]}";
  };
  auto with = [&](const std::string& key, const std::string& value) {
    return three(entry("MOTHERSHIP_HP", {{key, value}}));
  };
  struct Case {
    std::string text;
    const char* path;
    const char* problem;
  };
  // The price rows cover both ways a cost can fall: a linear step of -1 takes 10 to 9, and an
  // exponential factor of 0.5 takes 10 to 5. The step in the last row lies below the range of a
  // signed 64-bit integer; it must be reported as out of bounds and not wrap round to 1.
  const Case cases[] = {
      {"[]", "/", "expected an object"},
      {"{}", "/talents", "missing field"},
      {R"({"talents": {}})", "/talents", "expected an array"},
      {R"({"talents": [)" + entry("MOTHERSHIP_HP") + "]}", "/talents",
       "expected 3 talents, one per type, found 1"},
      {three("7"), "/talents/0", "expected an object"},
      {three(entry("HULL")), "/talents/0/Type", "unknown talent type \"HULL\""},
      {three(entry("DRONE_HP")), "/talents/0/Type", "expected MOTHERSHIP_HP at position 0, found DRONE_HP"},
      {with("Type", ""), "/talents/0/Type", "missing field"},
      {with("DisplayName", R"("")"), "/talents/0/DisplayName", "must not be empty"},
      {with("DisplayIcon", R"("")"), "/talents/0/DisplayIcon", "must name a sprite"},
      {with("isValuePercentage", ""), "/talents/0/isValuePercentage", "missing field"},
      {with("Value", ""), "/talents/0/Value", "missing field"},
      {with("Cost", R"({"BaseValue": 1, "CommonDiff": 1})"), "/talents/0/Cost/calcType", "missing field"},
      {with("Value", R"({"BaseValue": 1, "CommonDiff": 1, "calcType": "Cubic"})"),
       "/talents/0/Value/calcType", "expected \"Linear\" or \"Exponential\""},
      {with("Cost", R"({"BaseValue": -1, "CommonDiff": 1, "calcType": "Linear"})"),
       "/talents/0/Cost/BaseValue", "a price must not be negative"},
      {with("Cost", R"({"BaseValue": 10, "CommonDiff": -1, "calcType": "Linear"})"),
       "/talents/0/Cost/CommonDiff", "a price must not fall with the level"},
      {with("Cost", R"({"BaseValue": 10, "CommonDiff": 0.5, "calcType": "Exponential"})"),
       "/talents/0/Cost/CommonDiff", "a price must not fall with the level"},
      {with("Cost", R"({"BaseValue": 1e30, "CommonDiff": 1, "calcType": "Linear"})"),
       "/talents/0/Cost/BaseValue", "must lie between -1000000 and 1000000"},
      {with("Value", R"({"BaseValue": 1, "CommonDiff": -18446744073709551615, "calcType": "Linear"})"),
       "/talents/0/Value/CommonDiff", "must lie between -1000000 and 1000000"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "talents.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kelvora_test::ExpectContentFault(
        file, c.text,
        [&] {
          ContentReferences references;
          LoadTalents(file, references);
        },
        c.path, c.problem);
  }
  ContentReferences references;
  // A file that cannot be found has to raise the same exception type as a damaged one; neither
  // path nor wording is checked here.
  EXPECT_THROW(LoadTalents(dir.path() / "absent.json", references), ContentError);
}

}  // namespace
