/*
 * Registers two module kinds of its own, TestBeacon and TestHangar, and follows them from shape
 * JSON into the loaded content, the beacon as far as a module on a built shape. A registration
 * ties a kind to its field names, a function that reads the fields into a values struct and one
 * that adds the module to the shape's root. The kind named in the JSON decides which registration
 * is used. Further tests cover the faults of bad fields, ids that name other content, and the
 * registry's own lookups and refusal of duplicates.
 */
#include "game/ship/modules/ModuleKindRegistry.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteDefinition.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "game/build/ShapeFactory.h"
#include "game/content/ContentReferences.h"
#include "game/content/ShapeContent.h"
#include "game/core/DerivativeValueReader.h"
#include "game/save/GameDataManager.h"
#include "game/ship/modules/BaseModule.h"
#include "tests/game/content/ShapeCatalogueJson.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::Drovane::MakeShapeBuilder;
using Kelvora::Drovane::ShapeLook;
using Kelvora::Drovane::ShapeTemplate;
using Kelvora::Drovane::Gameplay::BaseModule;
using Kelvora::Drovane::Gameplay::ModuleKind;
using Kelvora::Drovane::Gameplay::ModuleKindRegistration;
using Kelvora::Drovane::Gameplay::ModuleKindRegistry;
using Kelvora::Drovane::Gameplay::ModuleReferenceKind;
using Kelvora::Pelliq::GameDataManager;
using nlohmann::json;

// A module kind that only this file knows, registered as the game's kinds register theirs.
struct BeaconModuleValues {
  // The registration below is given no name of its own; the registry lists the kind under this
  // one, which is also what the JSON writes as its kind.
  static constexpr std::string_view Kind = "TestBeacon";
  DerivativeValue pulse;  // seconds by level
  int channel = 0;
};

// A type of its own, so a dynamic_cast can tell it from the modules of the game's kinds.
class Module_TestBeacon : public BaseModule {
 public:
  DerivativeValue pulse;
  int channel = 0;
};

// ReadSeconds refuses a pulse shorter than a second, as with 0.4, and GetInt a missing channel.
// The range check fails on the channel node and not on the module, so the fault's path ends in the
// field: a channel of 12 is reported at /shapes/1/module/channel.
BeaconModuleValues ReadBeacon(const engine::JsonNode& module, int maxLevel) {
  BeaconModuleValues values{Kelvora::ReadSeconds(module["pulse"], maxLevel), module.GetInt("channel")};
  if (values.channel < 0 || values.channel > 9) module["channel"].Fail("must lie between 0 and 9");
  return values;
}

// Sets the kind's own fields and nothing more. Cooldown, display name and icon are filled in
// outside this function, as the first test shows.
BaseModule& AddBeacon(engine::GameObject& root, const BeaconModuleValues& values) {
  auto& module = root.AddComponent<Module_TestBeacon>();
  module.pulse = values.pulse;
  module.channel = values.channel;
  return module;
}

// Constructed at namespace scope, so the kind is registered during static initialization, before a
// test loads a catalogue. The list must hold each field the kind reads: a field of the module
// entry that its kind does not list is refused as unknown, apart from the shared ones such as
// cooldown.
const ModuleKindRegistration<BeaconModuleValues> kBeacon{{"pulse", "channel"}, &ReadBeacon, &AddBeacon};

// A test kind whose fields name a drone and a missile of the rest of the content.
struct HangarModuleValues {
  static constexpr std::string_view Kind = "TestHangar";
  int droneId = 0;
  std::string missile;
};

class Module_TestHangar : public BaseModule {};

// Takes the id and the name as written; whether they exist is checked later through
// ContentReferences.
HangarModuleValues ReadHangar(const engine::JsonNode& module, int /*maxLevel*/) {
  return {module.GetInt("droneId"), module.GetString("missile")};
}

BaseModule& AddHangar(engine::GameObject& root, const HangarModuleValues& /*values*/) {
  return root.AddComponent<Module_TestHangar>();
}

// The last argument says which kind of content a field names, so droneId is looked up among the
// drones and missile among the missiles.
const ModuleKindRegistration<HangarModuleValues> kHangar{
    {"droneId", "missile"},
    &ReadHangar,
    &AddHangar,
    {{"droneId", ModuleReferenceKind::Drone}, {"missile", ModuleReferenceKind::Missile}}};

constexpr int kMaxLevel = 5;

using kelvora_test::Curve;

json Shape(int id, json module) {
  return kelvora_test::ShapeEntry(id, {{0, 0}, {0, 1}}, std::move(module));
}

// A game kind next to the test kind.
json Catalogue() {
  // Fault paths count entries from 0, so shape 2 with the test kind is /shapes/1.
  return {{"DeckSize", 2},
          {"DefaultUnlockedCount", 2},
          {"CardsRequiredForUpgrade", {2, 4}},
          {"shapes",
           {Shape(1, {{"kind", "Healing"}, {"cooldown", Curve(4, 0)}, {"healingAmount", Curve(20, 5)}}),
            Shape(2, {{"kind", "TestBeacon"},
                      {"cooldown", Curve(3, 0)},
                      {"pulse", Curve(2, 0.5f)},
                      {"channel", 7}})}}};
}

Kelvora::Content::SpriteNames AtlasSprites() {
  Kelvora::Content::SpriteNames names;
  for (const auto& sprite : engine::LoadSpriteDefinitions(engine::ContentRoot() / "sprites.json"))
    names.insert(sprite.name);
  return names;
}

struct ModuleKindRegistryTest : ::testing::Test {
  ModuleKindRegistryTest() { GameDataManager::ResetInstance(); }
  ~ModuleKindRegistryTest() override { GameDataManager::ResetInstance(); }

  kelvora_test::TempDir dir;
  kelvora_test::TestWorld test;
};

TEST_F(ModuleKindRegistryTest, AKindOfItsOwnFileIsReadFromTheCatalogueAndBuiltOnItsShape) {
  const auto file = dir.path() / "shapes.json";
  kelvora_test::WriteBytes(file, Catalogue().dump());
  const auto catalogue =
      Kelvora::Content::LoadShapeCatalogue(file, AtlasSprites(), kMaxLevel, MakeShapeBuilder(ShapeLook{}));

  const ShapeTemplate* beacon = catalogue->GetShape(2);
  ASSERT_NE(beacon, nullptr);
  ASSERT_NE(beacon->definition.module.values, nullptr);
  EXPECT_EQ(beacon->definition.module.values->Kind(), "TestBeacon");
  const auto* values = beacon->definition.module.values->As<BeaconModuleValues>();
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->pulse, DerivativeValue(2, 0.5f, CalcType::Linear));
  EXPECT_EQ(values->channel, 7);

  ::Shape& shape = beacon->prefab.Instantiate(test.scene());
  auto* module = dynamic_cast<Module_TestBeacon*>(shape.Module());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(&module->gameObject(), &shape.gameObject());
  // One module in all: AddBeacon's is the shape's module, and the builder adds no second.
  EXPECT_EQ(shape.gameObject().GetComponents<BaseModule>().size(), 1u);
  EXPECT_EQ(module->pulse, DerivativeValue(2, 0.5f, CalcType::Linear));
  EXPECT_EQ(module->channel, 7);
  EXPECT_EQ(module->cooldown, DerivativeValue(3, 0, CalcType::Linear));
  EXPECT_EQ(module->DisplayName, "Shape 2");
  EXPECT_EQ(module->DisplayIcon, "glyph_heal");

  // The game's own kind in the same file is untouched by it.
  ::Shape& healing = catalogue->GetShape(1)->prefab.Instantiate(test.scene());
  // A null cast alone would also pass for a shape without a module, hence the check after it.
  EXPECT_EQ(dynamic_cast<Module_TestBeacon*>(healing.Module()), nullptr);
  ASSERT_NE(healing.Module(), nullptr);
  EXPECT_EQ(healing.Module()->DisplayName, "Shape 1");
}

// The kind's own checks and its fields are held to as the game's kinds are.
TEST_F(ModuleKindRegistryTest, FaultsInTheKindsFieldsNameTheFileAndTheField) {
  struct Case {
    const char* at;
    std::optional<json> value;  // empty: the value is left out
    const char* path;
    const char* problem;
  };
  // The first two faults come from the channel, the third from a pulse of 0.4 s. The last two give
  // a kind a field of the other: healingAmount is fine for Healing but unknown to TestBeacon, and
  // pulse the other way round.
  const Case cases[] = {
      {"/shapes/1/module/channel", 12, "/shapes/1/module/channel", "must lie between 0 and 9"},
      {"/shapes/1/module/channel", std::nullopt, "/shapes/1/module/channel", "missing field"},
      {"/shapes/1/module/pulse", Curve(0.4f, 0), "/shapes/1/module/pulse", "must last at least 1 second"},
      {"/shapes/1/module/healingAmount", Curve(1, 1), "/shapes/1/module/healingAmount", "unknown field"},
      {"/shapes/0/module/pulse", Curve(2, 0), "/shapes/0/module/pulse", "unknown field"},
  };
  const auto file = dir.path() / "shapes.json";
  const auto sprites = AtlasSprites();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // Starts from a fresh catalogue with one value changed, so the cases do not affect one
    // another.
    const json doc = kelvora_test::WithField(Catalogue(), c.at, c.value);
    kelvora_test::ExpectContentFault(
        file, doc.dump(), [&] { Kelvora::Content::LoadShapeContent(file, sprites, kMaxLevel); }, c.path,
        c.problem);
  }
}

// The ids a kind's fields name are noted for the check after loading, each where it is written.
TEST_F(ModuleKindRegistryTest, TheIdsAKindsFieldsNameAreCheckedWithTheOtherReferences) {
  json doc = Catalogue();
  doc["shapes"].push_back(
      Shape(3, {{"kind", "TestHangar"}, {"cooldown", Curve(3, 0)}, {"droneId", 3}, {"missile", "flak"}}));
  doc["shapes"].push_back(
      Shape(4, {{"kind", "TestHangar"}, {"cooldown", Curve(3, 0)}, {"droneId", 9}, {"missile", "pellet"}}));
  const auto file = dir.path() / "shapes.json";
  kelvora_test::WriteBytes(file, doc.dump());
  // Stands for the rest of the content. Drone 3 and the missile flak exist; drone 9 does not, and
  // pellet is defined as a projectile, so a missile field may not name it.
  Kelvora::Content::ContentReferences references;
  references.Define(Kelvora::Content::ContentKind::Drone, 3);
  references.Define(Kelvora::Content::ContentKind::Weapon, "missile:flak");
  references.Define(Kelvora::Content::ContentKind::Weapon, "projectile:pellet");
  Kelvora::Content::LoadShapeContent(file, AtlasSprites(), kMaxLevel, &references);

  // Shape 3 is in order; both faults belong to shape 4, at index 3, with droneId before missile.
  const std::vector<engine::ContentError> faults = references.Faults();
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0].file(), file.string());
  EXPECT_EQ(faults[0].path(), "/shapes/3/module/droneId");
  EXPECT_EQ(faults[0].problem(), "no drone has the id 9");
  EXPECT_EQ(faults[1].path(), "/shapes/3/module/missile");
  EXPECT_EQ(faults[1].problem(), "no missile is called \"pellet\"");
}

TEST_F(ModuleKindRegistryTest, KnowsEveryKindByNameAndRefusesANameTaken) {
  ModuleKindRegistry& registry = ModuleKindRegistry::Instance();
  const std::vector<std::string> names = registry.Names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // The game's kinds survive the link although nothing refers to their registrations.
  for (const char* name : {"Barrage", "Healing", "Laser", "Shield", "StatModifier", "Warden", "TestBeacon"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    ASSERT_NE(registry.Find(name), nullptr) << name;
    EXPECT_EQ(registry.Find(name)->Name, name);
  }
  // The window is read by the catalogue for the timed kind, not among the kind's own fields.
  EXPECT_TRUE(registry.Find("Laser")->Timed);
  EXPECT_EQ(registry.Find("Laser")->Fields, (std::vector<std::string>{"damagePerTick", "range"}));
  EXPECT_FALSE(registry.Find("Barrage")->Timed);
  // Lookup is exact: an unknown name and one that differs in case both give null.
  EXPECT_EQ(registry.Find("Cannon"), nullptr);
  EXPECT_EQ(registry.Find("healing"), nullptr);

  // The refused entry carries another field list, so the check of Fields after it shows that the
  // first registration was kept and not overwritten.
  EXPECT_THROW(registry.Register(ModuleKind{"Healing", {"other"}, nullptr, nullptr, {}, false}),
               std::logic_error);
  EXPECT_EQ(registry.Find("Healing")->Fields, (std::vector<std::string>{"healingAmount"}));
  EXPECT_EQ(registry.Names(), names);
}

}  // namespace
