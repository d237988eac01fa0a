/*
 * Tests how the shape catalogue is read, checked and turned into buildable shapes. The shipped
 * shapes.json is checked for variety and balance, while the other tests build a small catalogue in
 * memory, write it to a temporary directory and load it back. That in-memory catalogue is valid as
 * it stands, so a test can alter one part and blame any refusal on that part. Plain definitions
 * come from LoadShapeContent; LoadShapeCatalogue also takes a shape builder and answers questions
 * about decks and unlocks. Both need the known sprite names and the highest merge level, since
 * glyphs and level curves are checked against them.
 */
#include "game/content/ShapeContent.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SpriteDefinition.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "game/build/ShapeFactory.h"
#include "game/combat/Module_BarrageLauncher.h"
#include "game/combat/Module_LaserShooter.h"
#include "game/content/ConfigLoader.h"
#include "game/production/Module_Test.h"
#include "game/ship/modules/Module_Healing.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "game/ship/modules/Module_Warden.h"
#include "tests/game/content/ShapeCatalogueJson.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ContentError;
using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::Content::LoadShapeCatalogue;
using Kelvora::Content::LoadShapeContent;
using Kelvora::Content::SpriteNames;
using Kelvora::Drovane::MakeShapeBuilder;
using Kelvora::Drovane::ShapeLook;
using Kelvora::Drovane::Gameplay::BarrageModuleValues;
using Kelvora::Drovane::Gameplay::HealingModuleValues;
using Kelvora::Drovane::Gameplay::LaserModuleValues;
using Kelvora::Drovane::Gameplay::ShieldModuleValues;
using Kelvora::Drovane::Gameplay::StatModifierModuleValues;
using Kelvora::Drovane::Gameplay::StatType;
using Kelvora::Drovane::Gameplay::UnitModuleValues;
using Kelvora::Drovane::Gameplay::WardenModuleValues;
using nlohmann::json;
namespace Drovane = Kelvora::Drovane;

// The merge level up to which the test catalogues are checked.
constexpr int kMaxLevel = 5;

// The shipped file is checked up to the merge level the game itself is configured with, not the
// fixed level of the test catalogues, so raising the setting also widens what the shipped curves
// must satisfy.
int ShippedMaxLevel() {
  return Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json").MaxShapeMergeLevel;
}

// Collects the names a glyph may refer to from the shipped sprite definitions. The test catalogues
// use this set too, so their "glyph_heal" has to stay in sprites.json or every load of them would
// be refused.
SpriteNames AtlasSprites() {
  SpriteNames names;
  for (const auto& sprite : engine::LoadSpriteDefinitions(engine::ContentRoot() / "sprites.json"))
    names.insert(sprite.name);
  return names;
}

using kelvora_test::Curve;

// Passes a weight of 2 where ShapeEntry would default to 1, so the check on spawnWeight can tell a
// value that was read from one left at that default.
json Shape(int id, json squares, json module) {
  return kelvora_test::ShapeEntry(id, std::move(squares), std::move(module), 2);
}

// One shape of every kind the game builds.
json EveryKind() {
  // At level 5 this gives 5 - 0.5 * 5 = 2.5 seconds, above the 1 second minimum, so the shared
  // cooldown stays valid over the whole tested range.
  const json cooldown = Curve(5, -0.5);
  // The order matters: tests address shapes by index, and the fault table does so in its JSON
  // pointers, so a new kind belongs at the end. The sizes fit together as 3 in the deck, 4
  // unlocked and 6 shapes. In these nested braces, lists of pairs that start with a string become
  // JSON objects, while number pairs such as the squares stay arrays.
  return {
      {"DeckSize", 3},
      {"DefaultUnlockedCount", 4},
      {"CardsRequiredForUpgrade", {2, 5, 10, 20}},
      {"shapes",
       {Shape(10, {{0, 0}}, {{"kind", "Healing"}, {"cooldown", cooldown}, {"healingAmount", Curve(20, 5)}}),
        Shape(11, {{0, 0}, {0, 1}},
              {{"kind", "Shield"},
               {"cooldown", cooldown},
               {"shieldValue", Curve(0, 20)},
               {"BaseValue_Shield", Curve(40, 10)}}),
        Shape(12, {{0, 0}, {1, 0}, {1, 1}},
              {{"kind", "StatModifier"},
               {"cooldown", cooldown},
               {"stat", "FireRateMultiplier"},
               {"StatValue", Curve(0, 0.05f)},
               {"BaseValue", Curve(0.1f, 0.01f)}}),
        Shape(13, {{0, 1}, {1, 1}, {1, 0}, {2, 0}},
              {{"kind", "Warden"},
               {"cooldown", cooldown},
               {"productionMultiplier", Curve(1.1f, 1.05f, "Exponential")}}),
        Shape(14, {{0, 0}, {0, 1}},
              {{"kind", "Barrage"},
               {"cooldown", cooldown},
               {"BarrageCount", 3},
               {"damage", Curve(14, 3)},
               {"range", 4.5f},
               {"missile", "flak"}}),
        Shape(15, {{0, 0}, {1, 0}, {2, 0}},
              {{"kind", "Laser"},
               {"cooldown", Curve(6, 0)},
               {"activeDuration", Curve(2, 0.25f)},
               {"damagePerTick", Curve(0.5f, 0.1f)},
               {"range", 3.5f}})}}};
}

// The values of `shape`'s module, when they are of kind `Values`.
template <class Values>
const Values* ModuleOf(const Drovane::ShapeDefinition& shape) {
  // Gives null both for a shape without module values and for values of another kind, so callers
  // can use it as a type test as well as a cast. The pointer is borrowed from the shape's module,
  // so the loaded content must outlive it.
  return shape.module.values == nullptr ? nullptr : shape.module.values->As<Values>();
}

// Guards the shipped data rather than the loader: these are content rules that a valid file could
// still break. The same file is loaded twice, once as plain definitions to inspect field by field
// and once as a catalogue through the real shape builder, which shows that the shipped shapes can
// be built as well as read.
TEST(ShapeContent, ShippedCatalogueHasEveryBuiltKindWithAtlasGlyphs) {
  const SpriteNames sprites = AtlasSprites();
  const auto file = engine::ContentRoot() / "shapes.json";
  const int maxLevel = ShippedMaxLevel();
  const auto content = LoadShapeContent(file, sprites, maxLevel);
  const auto catalogue = LoadShapeCatalogue(file, sprites, maxLevel, MakeShapeBuilder(ShapeLook{}));

  EXPECT_GE(catalogue->ShapesCount(), 12);
  EXPECT_LE(catalogue->DeckSize(), catalogue->DefaultUnlockedCount());
  EXPECT_GE(catalogue->MaxMetaLevel(), 1);
  std::set<std::string> kinds;
  std::set<StatType> stats;
  std::set<std::size_t> sizes;
  for (const Drovane::ShapeDefinition& shape : content.shapes) {
    SCOPED_TRACE(shape.DisplayName);
    // A fatal assertion, because the next line reads through this pointer.
    ASSERT_NE(shape.module.values, nullptr);
    kinds.insert(std::string(shape.module.values->Kind()));
    if (const auto* stat = ModuleOf<StatModifierModuleValues>(shape)) stats.insert(stat->Type);
    sizes.insert(shape.squares.size());
    EXPECT_TRUE(sprites.contains(shape.glyph));
    EXPECT_FALSE(shape.DisplayDescription.empty());
    EXPECT_FALSE(shape.DisplayDesc_Short.empty());
    EXPECT_GE(shape.spawnWeight, 1);
    // Tighter than the loader, which accepts weights up to 100; a shipped shape with weight 4
    // would load but fail here.
    EXPECT_LE(shape.spawnWeight, 3);
    // A sale never pays more than a merge would.
    for (int level = 1; level <= 5; ++level) {
      // The comparison is strict, so a sale price equal to the merge price fails too.
      EXPECT_LT(shape.SellPrice.GetValueByLevel(level, true), shape.MergePrice.GetValueByLevel(level, true));
    }
  }
  // Compares whole sets, so the test fails both when a kind disappears from the shipped file and
  // when a new one is added without being listed here.
  EXPECT_EQ(kinds, (std::set<std::string>{"Barrage", "Healing", "Laser", "Shield", "StatModifier", "Unit",
                                          "Warden"}));
  EXPECT_EQ(stats.size(), 3u);
  // Every size from one to four squares, the full range the loader accepts, must occur at least
  // once.
  EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3, 4}));
  // A new player's deck makes drones: a unit bay is among its first shapes.
  const auto deck = static_cast<std::size_t>(catalogue->DeckSize());
  // This must stop the test before the iterator arithmetic below, which would run past the end if
  // the deck were larger than the list. A negative deck size is caught as well, because the cast
  // turns it into a huge unsigned number.
  ASSERT_LE(deck, content.shapes.size());
  // The lambda returns a pointer, which any_of treats as true when it is not null, so one unit bay
  // among the first `deck` shapes is enough.
  EXPECT_TRUE(
      std::any_of(content.shapes.begin(), content.shapes.begin() + static_cast<std::ptrdiff_t>(deck),
                  [](const Drovane::ShapeDefinition& shape) { return ModuleOf<UnitModuleValues>(shape); }));
}

// A unit bay: its cap by level and the drone it makes.
json UnitModule(json cap = Curve(2, 1), json drone = 1) {
  // The default cap is 2 + 1 * level, so 3 drones at level 1 and 7 at level 5, inside the allowed
  // 1 to 100. A case that passes its own cap or drone therefore changes only that one thing.
  return {{"kind", "Unit"},
          {"cooldown", Curve(4, -0.25f)},
          {"MaxPopLimit", std::move(cap)},
          {"droneId", std::move(drone)}};
}

// Uses the lowest cap that is still valid: 0.5 + 0.5 * 1 is exactly 1 drone at level 1, rising to
// 3 at level 5. The drone id 3 differs from the helper's default of 1.
TEST(ShapeContent, ReadsAUnitBaysCapAndDrone) {
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "shapes.json";
  json doc = EveryKind();
  // Replaces the Warden module as a whole. Changing only its kind would leave productionMultiplier
  // behind, which a unit bay refuses as an unknown field.
  doc["shapes"][3]["module"] = UnitModule(Curve(0.5f, 0.5f), 3);
  kelvora_test::WriteBytes(file, doc.dump());
  const auto content = LoadShapeContent(file, AtlasSprites(), kMaxLevel);
  const auto* unit = ModuleOf<UnitModuleValues>(content.shapes[3]);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->MaxPopLimit, DerivativeValue(0.5f, 0.5f, CalcType::Linear));
  EXPECT_EQ(unit->droneId, 3);
  EXPECT_EQ(content.shapes[3].module.values->Kind(), "Unit");
}

// Reads back the catalogue of EveryKind, so the literals here mirror the ones there and both must
// change together. The first shape is checked in full for the common fields; the others are
// checked mainly for what their own kind adds.
TEST(ShapeContent, ReadsEveryKindAndField) {
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "shapes.json";
  kelvora_test::WriteBytes(file, EveryKind().dump());
  const auto content = LoadShapeContent(file, AtlasSprites(), kMaxLevel);

  EXPECT_EQ(content.settings.DeckSize, 3);
  EXPECT_EQ(content.settings.DefaultUnlockedCount, 4);
  EXPECT_EQ(content.settings.CardsRequiredForUpgrade, (std::vector<int>{2, 5, 10, 20}));
  // Fatal, since everything below indexes shapes 0 to 5 directly.
  ASSERT_EQ(content.shapes.size(), 6u);
  const Drovane::ShapeDefinition& heal = content.shapes[0];
  EXPECT_EQ(heal.ShapeID, 10);
  EXPECT_EQ(heal.DisplayName, "Shape 10");
  EXPECT_EQ(heal.DisplayDescription, "Long text.");
  EXPECT_EQ(heal.DisplayDesc_Short, "Short.");
  EXPECT_EQ(heal.spawnWeight, 2);
  EXPECT_EQ(heal.SellPrice, DerivativeValue(1, 1, CalcType::Linear));
  EXPECT_EQ(heal.MergePrice, DerivativeValue(2, 2, CalcType::Linear));
  EXPECT_EQ(heal.colour, engine::Color::FromHex(0x3FC46B));
  EXPECT_EQ(heal.glyph, "glyph_heal");
  EXPECT_EQ(heal.module.cooldown, DerivativeValue(5, -0.5f, CalcType::Linear));
  const auto* healing = ModuleOf<HealingModuleValues>(heal);
  ASSERT_NE(healing, nullptr);
  EXPECT_EQ(healing->healingAmount, DerivativeValue(20, 5, CalcType::Linear));

  const auto* shield = ModuleOf<ShieldModuleValues>(content.shapes[1]);
  ASSERT_NE(shield, nullptr);
  // The two shield curves hold different numbers, 0 and 20 against 40 and 10, so swapping the
  // fields in the reader would show up here.
  EXPECT_EQ(shield->shieldValue, DerivativeValue(0, 20, CalcType::Linear));
  EXPECT_EQ(shield->BaseValue_Shield, DerivativeValue(40, 10, CalcType::Linear));
  const auto* stat = ModuleOf<StatModifierModuleValues>(content.shapes[2]);
  ASSERT_NE(stat, nullptr);
  EXPECT_EQ(stat->Type, StatType::FireRateMultiplier);
  // Comparing fractions for equality works because Curve takes floats: 0.05f is widened to a
  // double in the JSON, written with enough digits to restore it, and narrowed back to the same
  // float.
  EXPECT_EQ(stat->StatValue, DerivativeValue(0, 0.05f, CalcType::Linear));
  EXPECT_EQ(stat->BaseValue, DerivativeValue(0.1f, 0.01f, CalcType::Linear));
  // Squares are [row, column] pairs and keep the order of the file; they are neither sorted nor
  // shifted.
  EXPECT_EQ(content.shapes[2].squares, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}}));
  // The first square stays first, wherever it lies.
  EXPECT_EQ(content.shapes[3].squares, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 0}, {2, 0}}));
  const auto* warden = ModuleOf<WardenModuleValues>(content.shapes[3]);
  ASSERT_NE(warden, nullptr);
  EXPECT_EQ(warden->productionMultiplier, DerivativeValue(1.1f, 1.05f, CalcType::Exponential));
  // Each kind's values are of its own type only.
  EXPECT_EQ(ModuleOf<ShieldModuleValues>(heal), nullptr);
  EXPECT_EQ(heal.module.values->Kind(), "Healing");
  EXPECT_EQ(content.shapes[3].module.values->Kind(), "Warden");

  const auto* barrage = ModuleOf<BarrageModuleValues>(content.shapes[4]);
  ASSERT_NE(barrage, nullptr);
  EXPECT_EQ(barrage->BarrageCount, 3);
  EXPECT_EQ(barrage->damage, DerivativeValue(14, 3, CalcType::Linear));
  EXPECT_FLOAT_EQ(barrage->range, 4.5f);
  EXPECT_EQ(barrage->missile, "flak");
  const auto* laser = ModuleOf<LaserModuleValues>(content.shapes[5]);
  ASSERT_NE(laser, nullptr);
  // The window is the framework's, read beside the cooldown for the timed kind only.
  EXPECT_EQ(content.shapes[5].module.activeDuration, DerivativeValue(2, 0.25f, CalcType::Linear));
  // The window is optional, and a Barrage module leaves it empty rather than holding a zero curve.
  // Giving one in the file is a fault, as the table of broken files shows.
  EXPECT_FALSE(content.shapes[4].module.activeDuration.has_value());
  EXPECT_EQ(laser->damagePerTick, DerivativeValue(0.5f, 0.1f, CalcType::Linear));
  EXPECT_FLOAT_EQ(laser->range, 3.5f);
}

// Checks what the catalogue derives from the settings, using sizes that differ from one another so
// that a mix-up would be noticed: 3 in the deck, 4 unlocked, 6 in total.
TEST(ShapeContent, TheCatalogueKeepsTheFileOrderAndSizes) {
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "shapes.json";
  kelvora_test::WriteBytes(file, EveryKind().dump());
  const auto catalogue = LoadShapeCatalogue(file, AtlasSprites(), kMaxLevel, MakeShapeBuilder(ShapeLook{}));
  EXPECT_EQ(catalogue->ShapesCount(), 6);
  // With a DeckSize of 3, the starting deck is the first three shapes in file order, so reordering
  // shapes.json changes what a new player starts with.
  EXPECT_EQ(catalogue->GetStartingModuleIds(), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(catalogue->DefaultUnlockedCount(), 4);
  // One meta level for each entry of CardsRequiredForUpgrade: {2, 5, 10, 20} has four. The equal
  // unlock count above comes from a separate setting.
  EXPECT_EQ(catalogue->MaxMetaLevel(), 4);
  // Looked up by shape id, not by position: id 12 is the third entry.
  ASSERT_NE(catalogue->GetShape(12), nullptr);
  EXPECT_EQ(catalogue->GetShape(12)->definition.DisplayName, "Shape 12");
}

// Each broken file is refused with the file, the path of the field at fault and the problem.
TEST(ShapeContent, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* at;             // JSON pointer of the changed value
    std::optional<json> value;  // empty: the value is left out
    // Usually the same as `at`, but a rule that joins two fields may report the other one.
    // Lowering DefaultUnlockedCount to 2 is reported at /DeckSize, because the deck of 3 no longer
    // fits into the unlocked shapes.
    const char* path;
    // Can be just a part of the message: a DeckSize of 0 is listed with a shorter form of the text
    // given for -2.
    const char* problem;
  };
  // The level named in a cooldown or MaxPopLimit problem is the first that breaks the limit, with
  // a linear curve giving base + diff * level. Cooldown (5, -0.9) is 1.4 at level 4 and 0.5 at
  // level 5. Cooldown (500, 50) reaches exactly 600 at level 2, which is allowed, and 650 at level
  // 3. A cap of (20, 20) is 100 drones at level 4 and 120 at level 5. An exponential curve
  // multiplies instead, so (1, 1e6) is already far too long at level 1.
  const Case cases[] = {
      {"/DeckSize", std::nullopt, "/DeckSize", "missing field"},
      {"/DeckSize", -2, "/DeckSize", "must be -1 (no separate deck) or at least 1"},
      {"/DeckSize", 0, "/DeckSize", "must be -1"},
      {"/DeckSize", 8, "/DeckSize", "a deck of 8 needs as many shapes, found 6"},
      {"/DefaultUnlockedCount", 2, "/DeckSize", "the starting deck must be unlocked"},
      {"/DefaultUnlockedCount", 8, "/DefaultUnlockedCount", "cannot unlock 8 of 6 shapes"},
      {"/DefaultUnlockedCount", 0, "/DefaultUnlockedCount", "must be at least 1"},
      {"/CardsRequiredForUpgrade", json::array(), "/CardsRequiredForUpgrade",
       "expected at least one meta level"},
      {"/CardsRequiredForUpgrade/2", 0, "/CardsRequiredForUpgrade/2", "must be at least 1"},
      {"/Extra", 1, "/Extra", "unknown field"},
      {"/shapes", json::array(), "/shapes", "expected at least one shape"},
      {"/shapes/1", 7, "/shapes/1", "expected an object"},
      {"/shapes/1/id", 10, "/shapes/1/id", "duplicate shape id 10 (also at /shapes/0)"},
      {"/shapes/1/id", -3, "/shapes/1/id", "must be at least 0"},
      {"/shapes/1/name", "", "/shapes/1/name", "must not be empty"},
      {"/shapes/1/description", std::nullopt, "/shapes/1/description", "missing field"},
      {"/shapes/1/colour", "#12345", "/shapes/1/colour", "expected a colour \"#RRGGBB\""},
      {"/shapes/1/colour", "#1234567A", "/shapes/1/colour", "expected a colour \"#RRGGBB\""},
      {"/shapes/1/glyph", "glyph_nothing", "/shapes/1/glyph", "no sprite is called \"glyph_nothing\""},
      {"/shapes/1/weight", 0, "/shapes/1/weight", "must be at least 1"},
      {"/shapes/1/sellPrice/BaseValue", -1, "/shapes/1/sellPrice/BaseValue", "a price must not be negative"},
      {"/shapes/1/mergePrice/CommonDiff", -1, "/shapes/1/mergePrice/CommonDiff", "a price must not fall"},
      {"/shapes/1/mergePrice", Curve(2, 0.5f, "Exponential"), "/shapes/1/mergePrice/CommonDiff",
       "a price must not fall"},
      {"/shapes/1/squares", json::array(), "/shapes/1/squares", "expected 1 to 4 squares, found 0"},
      {"/shapes/1/squares", json::parse("[[0, 0], [0, 1], [0, 2], [0, 3], [0, 4]]"), "/shapes/1/squares",
       "expected 1 to 4 squares, found 5"},
      {"/shapes/1/squares", json::parse("[[0, 0], [1, 1]]"), "/shapes/1/squares",
       "the squares must form one piece"},
      {"/shapes/1/squares", json::parse("[[0, 0], [0, 1], [2, 1]]"), "/shapes/1/squares",
       "the squares must form one piece"},
      {"/shapes/1/squares", json::parse("[[0, 0], [0, 1], [0, 0]]"), "/shapes/1/squares/2",
       "square [0, 0] is listed twice"},
      {"/shapes/1/squares/1", json::parse("[0, 1, 2]"), "/shapes/1/squares/1", "expected [row, column]"},
      {"/shapes/1/squares/1/0", "a", "/shapes/1/squares/1/0", "expected"},
      {"/shapes/1/module", std::nullopt, "/shapes/1/module", "missing field"},
      {"/shapes/1/module/kind", "Cannon", "/shapes/1/module/kind", "unknown module kind \"Cannon\""},
      {"/shapes/1/module/kind", std::nullopt, "/shapes/1/module/kind", "missing field"},
      {"/shapes/1/module/cooldown", std::nullopt, "/shapes/1/module/cooldown", "missing field"},
      {"/shapes/1/module/cooldown", Curve(0.4f, 0), "/shapes/1/module/cooldown",
       "must last at least 1 second"},
      {"/shapes/1/module/cooldown", Curve(2, -1.6f), "/shapes/1/module/cooldown",
       "must last at least 1 second"},
      {"/shapes/1/module/cooldown/calcType", "Cubic", "/shapes/1/module/cooldown/calcType",
       "expected \"Linear\" or \"Exponential\""},
      {"/shapes/1/module/shieldValue", std::nullopt, "/shapes/1/module/shieldValue", "missing field"},
      {"/shapes/1/module/healingAmount", Curve(1, 1), "/shapes/1/module/healingAmount", "unknown field"},
      {"/shapes/0/module/healingAmount", std::nullopt, "/shapes/0/module/healingAmount", "missing field"},
      {"/shapes/2/module/stat", "Luck", "/shapes/2/module/stat", "unknown stat \"Luck\""},
      {"/shapes/2/module/BaseValue", std::nullopt, "/shapes/2/module/BaseValue", "missing field"},
      {"/shapes/3/module/productionMultiplier", 1.2, "/shapes/3/module/productionMultiplier",
       "expected an object"},
      // A unit bay's own fields; the drone it names is checked against the drone catalogue with
      // the other references (GameContentTest).
      {"/shapes/3/module", UnitModule(Curve(0, 0)), "/shapes/3/module/MaxPopLimit",
       "must allow 1 to 100 drones at level 1"},
      {"/shapes/3/module", UnitModule(Curve(3, -0.5f)), "/shapes/3/module/MaxPopLimit",
       "must allow 1 to 100 drones at level 5"},
      {"/shapes/3/module", UnitModule(Curve(20, 20)), "/shapes/3/module/MaxPopLimit",
       "must allow 1 to 100 drones at level 5"},
      {"/shapes/3/module", UnitModule(Curve(2, 1), -1), "/shapes/3/module/droneId", "must be at least 0"},
      {"/shapes/3/module", UnitModule(Curve(2, 1), "Skimmer"), "/shapes/3/module/droneId", "expected"},
      {"/shapes/3/module", json{{"kind", "Unit"}, {"cooldown", Curve(4, 0)}, {"droneId", 1}},
       "/shapes/3/module/MaxPopLimit", "missing field"},
      // Another kind's fields are not a unit bay's.
      {"/shapes/3/module/kind", "Unit", "/shapes/3/module/productionMultiplier", "unknown field"},
      {"/shapes/3/module/kind", "healing", "/shapes/3/module/kind", "unknown module kind \"healing\""},
      {"/shapes/3/module/kind", 4, "/shapes/3/module/kind", "expected"},
      // The weapon kinds.
      {"/shapes/4/module/missile", std::nullopt, "/shapes/4/module/missile", "missing field"},
      {"/shapes/4/module/missile", "", "/shapes/4/module/missile", "must not be empty"},
      {"/shapes/4/module/BarrageCount", 0, "/shapes/4/module/BarrageCount", "must lie between 1 and 16"},
      {"/shapes/4/module/BarrageCount", 17, "/shapes/4/module/BarrageCount", "must lie between 1 and 16"},
      {"/shapes/4/module/range", 0, "/shapes/4/module/range", "must lie above 0"},
      {"/shapes/4/module/damage", std::nullopt, "/shapes/4/module/damage", "missing field"},
      {"/shapes/4/module/cooldown", Curve(5, -0.9f), "/shapes/4/module/cooldown",
       "must last at least 1 second at level 5"},
      {"/shapes/5/module/range", -1, "/shapes/5/module/range", "must lie above 0"},
      {"/shapes/5/module/range", 21, "/shapes/5/module/range", "must lie above 0 and at most 20"},
      {"/shapes/5/module/activeDuration", std::nullopt, "/shapes/5/module/activeDuration", "missing field"},
      {"/shapes/5/module/activeDuration", Curve(2, -0.3f), "/shapes/5/module/activeDuration",
       "must last at least 1 second at level 5"},
      {"/shapes/5/module/damagePerTick", std::nullopt, "/shapes/5/module/damagePerTick", "missing field"},
      {"/shapes/5/module/missile", "flak", "/shapes/5/module/missile", "unknown field"},
      {"/shapes/4/module/activeDuration", Curve(2, 0), "/shapes/4/module/activeDuration", "unknown field"},
      // Upper bounds, and checks that once overflowed.
      {"/shapes", json(257, EveryKind()["shapes"][0]), "/shapes", "expected at most 256 shapes, found 257"},
      {"/shapes/1/weight", 101, "/shapes/1/weight", "must be at most 100"},
      {"/shapes/1/weight", 2147483647, "/shapes/1/weight", "must be at most 100"},
      {"/shapes/1/squares/1/1", 2147483647, "/shapes/1/squares/1/1", "must lie between -100 and 100"},
      {"/shapes/1/squares", json::parse("[[2147483647, 0], [-2147483648, 0]]"), "/shapes/1/squares/0/0",
       "must lie between -100 and 100"},
      {"/shapes/1/squares/0/0", 18446744073709551615u, "/shapes/1/squares/0/0", "number out of range"},
      {"/shapes/1/module/cooldown", Curve(6, -1.2f), "/shapes/1/module/cooldown",
       "must last at least 1 second at level 5"},
      {"/shapes/1/module/cooldown", Curve(500, 50), "/shapes/1/module/cooldown",
       "must last at most 600 seconds at level 3"},
      {"/shapes/1/module/cooldown", Curve(1, 1e6f, "Exponential"), "/shapes/1/module/cooldown",
       "must last at most 600 seconds at level 1"},
      {"/CardsRequiredForUpgrade", json(101, 2), "/CardsRequiredForUpgrade",
       "expected at most 100 meta levels, found 101"},
      {"/CardsRequiredForUpgrade/0", 1000001, "/CardsRequiredForUpgrade/0", "must be at most 1000000"},
      {"/shapes/0/module/healingAmount/BaseValue", 1e30, "/shapes/0/module/healingAmount/BaseValue",
       "must lie between -1000000 and 1000000"},
      {"/shapes/1/sellPrice/CommonDiff", 3.4e38, "/shapes/1/sellPrice/CommonDiff",
       "must lie between -1000000 and 1000000"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "shapes.json";
  const SpriteNames sprites = AtlasSprites();
  for (const Case& c : cases) {
    // Several cases share a pointer, so the trace also shows the value; a removed field prints as
    // "(left out)".
    SCOPED_TRACE(std::string(c.at) + " = " + (c.value ? c.value->dump() : "(left out)"));
    // Builds a fresh catalogue for each case, so one case's damage cannot carry over into the
    // next. An empty value makes WithField drop the field instead of setting it.
    const json doc = kelvora_test::WithField(EveryKind(), c.at, c.value);
    kelvora_test::ExpectContentFault(
        file, doc.dump(), [&] { LoadShapeContent(file, sprites, kMaxLevel); }, c.path, c.problem);
  }
  // A file that cannot be found is reported with the same exception type as bad content, so
  // callers need only one handler for both.
  EXPECT_THROW(LoadShapeContent(dir.path() / "absent.json", sprites, kMaxLevel), ContentError);

  // A cycle is checked up to the highest merge level, not beyond it.
  json fading = EveryKind();
  // This cooldown is 6 - 1.2 * 4 = 1.2 seconds at level 4 but 0 at level 5, so the same file is
  // valid or not depending only on the level passed in.
  fading["shapes"][1]["module"]["cooldown"] = Curve(6, -1.2f);
  kelvora_test::WriteBytes(file, fading.dump());
  // Loading with level 4 must succeed; together with the next line this pins the highest level as
  // included in the check.
  EXPECT_NO_THROW(LoadShapeContent(file, sprites, kMaxLevel - 1));
  EXPECT_THROW(LoadShapeContent(file, sprites, kMaxLevel), ContentError);
}

}  // namespace
