/*
 * Covers the loader for three kinds of carrier: projectiles, missiles and waves. The shipped file
 * is checked for its ids, a few numbers and lookup by kind, and its reference record is then
 * carried on to judge uses from a made-up document. The second test starts from a sound document
 * with one carrier of each kind and changes one field per row. Uses are recorded as they are made,
 * and asking for the faults compares them with the definitions known by then.
 */
#include "game/content/WeaponContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Content::ContentKind;
using Kelvora::Content::ContentReferences;
using Kelvora::Content::LoadWeapons;
using Kelvora::Content::UseCarrier;
using Kelvora::Drovane::CarrierKind;

// Works for the three definition types because it needs nothing but an id member. File order is
// kept, so the comparisons below also fix the order of the carriers.
std::vector<std::string> Ids(const auto& definitions) {
  std::vector<std::string> ids;
  for (const auto& definition : definitions) ids.push_back(definition.id);
  return ids;
}

TEST(WeaponContent, TheShippedCarriersAreDefinedByKindWithTheirSprites) {
  ContentReferences references;
  const auto weapons = LoadWeapons(engine::ContentRoot() / "weapons.json", references);
  EXPECT_EQ(Ids(weapons->Projectiles()), (std::vector<std::string>{"pellet", "bolt"}));
  EXPECT_EQ(Ids(weapons->Missiles()), (std::vector<std::string>{"missile", "flak"}));
  EXPECT_EQ(Ids(weapons->Waves()), (std::vector<std::string>{"ring", "arc"}));
  EXPECT_NE(weapons->GetProjectile("pellet"), nullptr);
  EXPECT_EQ(weapons->GetMissile("pellet"), nullptr) << "looked up by kind";
  const auto missile = weapons->Missiles().front();
  EXPECT_EQ(missile.pushoutDuration, 0.25f);
  EXPECT_EQ(missile.acceleration, 0.08f);
  EXPECT_EQ(missile.look.fxDespawnDelay, 0.4f);

  // The carriers' sprites are uses; a shooter naming a carrier must name one of its kind.
  for (const char* sprite : {"circle", "triangle", "ring", "cone"})
    references.Define(ContentKind::Sprite, sprite);
  const nlohmann::json uses = nlohmann::json::parse(R"({"a": "pellet", "b": "pellet", "c": "ring"})");
  const engine::JsonNode root(uses, "drones.json");
  UseCarrier(references, CarrierKind::Projectile, root["a"]);
  // The pellet exists, but as a projectile, so this use as a missile has to fail although the id
  // is known.
  UseCarrier(references, CarrierKind::Missile, root["b"]);
  UseCarrier(references, CarrierKind::Wave, root["c"]);
  // The load noted the carriers' sprites as uses before any sprite was defined. Defining the four
  // names above settles those, which leaves the misused pellet as the single fault.
  const std::vector<engine::ContentError> faults = references.Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].path(), "/b");
  EXPECT_EQ(faults[0].problem(), "no missile is called \"pellet\"");
}

TEST(WeaponContent, FaultsNameTheFileAndTheField) {
  // Projectiles spell Speed, LifeTime and OnlyDamageTarget with a capital while missiles do not.
  // JSON keys are case-sensitive, so a row's path must copy the spelling of its own section.
  const nlohmann::json base = nlohmann::json::parse(R"({
    "projectiles": [{"id": "pellet", "sprite": "circle", "color": "#FFD36E", "size": 0.14, "radius": 0.07,
                     "trail": {"time": 0.1, "width": 0.07}, "fireSound": "tick", "hitSound": "hit",
                     "hitBurst": {"duration": 0.2, "radius": 0.25, "sparks": 4}, "fxDespawnDelay": 0.3,
                     "prewarm": 8, "Speed": 9, "LifeTime": 1.2, "OnlyDamageTarget": false}],
    "missiles": [{"id": "missile", "sprite": "triangle", "color": "#FF9F43", "size": 0.26, "radius": 0.1,
                  "pushoutDuration": 0.25, "pushoutSpeed": 2, "delayAfterPushout": 0.1, "lifeTime": 2.5,
                  "speed": 3, "acceleration": 0.08, "rotationSpeed": 8, "onlyDamageTarget": false}],
    "waves": [{"id": "ring", "sprite": "ring", "color": "#B48CFF", "size": 1, "radius": 0.5}]
  })");
  struct Case {
    const char* at;
    std::optional<nlohmann::json> value;  // empty: the field is taken out
    const char* path;
    const char* problem;
  };
  // Ids are unique across the three kinds, not just within one: a wave called pellet clashes with
  // the projectile. The missile's top speed is worked out from several fields, and the base values
  // give 3 + 0.08 x 60 x 2.5 = 15, which passes; the row with 0.2 changes the acceleration alone
  // and reaches 33.
  const Case cases[] = {
      {"/waves", nlohmann::json::object(), "/waves", "expected an array"},
      {"/missiles", std::nullopt, "/missiles", "missing field"},
      {"/projectiles/0/id", "", "/projectiles/0/id", "must not be empty"},
      {"/waves/0/id", "pellet", "/waves/0/id", "the id \"pellet\" is used twice in the file"},
      {"/projectiles/0/sprite", "", "/projectiles/0/sprite", "must name a sprite"},
      {"/projectiles/0/color", "yellow", "/projectiles/0/color", "expected a colour"},
      {"/waves/0/radius", std::nullopt, "/waves/0/radius", "missing field"},
      {"/projectiles/0/size", 0, "/projectiles/0/size", "must lie above 0 and at most 10"},
      {"/projectiles/0/trail/time", 6, "/projectiles/0/trail/time", "must lie between 0 and 5"},
      {"/projectiles/0/fireSound", "boom", "/projectiles/0/fireSound", "no sound is called \"boom\""},
      {"/projectiles/0/hitBurst/sparks", 40, "/projectiles/0/hitBurst/sparks", "must lie between 0 and 32"},
      // The hit sound lasts 0.2 s: an effect handed back sooner would cut it.
      {"/projectiles/0/fxDespawnDelay", 0.1, "/projectiles/0/fxDespawnDelay", "the hit effect stays 0.1 s"},
      {"/projectiles/0/prewarm", 300, "/projectiles/0/prewarm", "must lie between 0 and 256"},
      {"/projectiles/0/Speed", 0, "/projectiles/0/Speed", "must lie above 0 and at most 30"},
      {"/projectiles/0/Speed", 31, "/projectiles/0/Speed", "must lie above 0 and at most 30"},
      {"/projectiles/0/LifeTime", 11, "/projectiles/0/LifeTime", "must lie above 0 and at most 10"},
      {"/projectiles/0/OnlyDamageTarget", std::nullopt, "/projectiles/0/OnlyDamageTarget", "missing field"},
      {"/missiles/0/pushoutDuration", -1, "/missiles/0/pushoutDuration", "must lie between 0 and 5"},
      {"/missiles/0/lifeTime", 0, "/missiles/0/lifeTime", "must lie above 0"},
      // 3 + 0.2 x 60 frames a second x 2.5 s: a missile that fast passes drones between two steps.
      {"/missiles/0/acceleration", 0.2, "/missiles/0/acceleration",
       "the missile would reach 33 units a second"},
      {"/missiles/0/rotationSpeed", 101, "/missiles/0/rotationSpeed", "must lie between 0 and 100"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "weapons.json";
  for (const Case& each : cases) {
    SCOPED_TRACE(each.at);
    // Loading defines the carrier ids in the record, so each row gets a fresh one; definitions
    // from the row before would otherwise still be there.
    ContentReferences references;
    kelvora_test::ExpectContentFault(
        file, kelvora_test::WithField(base, each.at, each.value).dump(),
        [&] { LoadWeapons(file, references); }, each.path, each.problem);
  }
  ContentReferences references;
  // The file still holds the last row's damaged text and must be overwritten. This load shows that
  // the unchanged base passes, so the faults above stem from the changed fields.
  kelvora_test::WriteBytes(file, base.dump());
  EXPECT_NO_THROW(LoadWeapons(file, references)) << "the base file is sound";
}

}  // namespace
