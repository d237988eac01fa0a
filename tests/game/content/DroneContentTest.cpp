/*
 * Tests the drone catalogue loader on JSON built in code, then the shipped catalogue through the
 * whole content load. TwoDrones gives a valid document; the tests read it as it is or change one
 * part and expect a fault at that place. The loader checks fields and level curves while it reads,
 * but only records the ids it uses, so an unknown shape, sprite or carrier shows up later in the
 * reference registry. The last test turns the shipped templates into live drones and compares the
 * shooter component of each with its definition.
 */
#include "game/content/DroneContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/DroneShip.h"
#include "game/combat/SB_Arc.h"
#include "game/combat/SB_BurstShooter.h"
#include "game/combat/SB_Homing.h"
#include "game/combat/SB_Pulse.h"
#include "game/combat/SB_SpreadShooter.h"
#include "game/combat/ShooterDefinition.h"
#include "game/content/GameContent.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ContentError;
using Kelvora::CalcType;
using Kelvora::CurrencyType;
using Kelvora::DerivativeValue;
using Kelvora::Content::ContentKind;
using Kelvora::Content::ContentReferences;
using Kelvora::Content::LoadDroneContent;
using Kelvora::Drovane::DroneDefinition;
using Kelvora::Drovane::ShooterKind;
using Kelvora::Drovane::Gameplay::DroneTypes;
using json = nlohmann::json;

// Highest level the curves are checked at. Levels start at 0, so a limit of 5 means six values per
// curve.
constexpr int kMaxLevel = 5;

// A linear curve is worth base + level * step. Curve(40, 8) gives 40 at level 0 and 80 at level 5;
// Curve(1, -0.25f) falls to 0 at level 4.
json Curve(float base, float step) {
  return {{"BaseValue", base}, {"CommonDiff", step}, {"calcType", "Linear"}};
}

// The three rays start outside the body radius of 0.22 used below, as the loader demands: the
// front one at 0.3 from the centre, the side ones at about 0.305, the root of 0.26 squared plus
// 0.16 squared.
json Rays() {
  return json::parse(R"({"length": 0.6, "front": {"at": [0.3, 0], "angle": 0},
      "left": {"at": [0.26, 0.16], "angle": 40}, "right": {"at": [0.26, -0.16], "angle": -40}})");
}

// A skirmisher with every field and a bombarder with only the ones it needs.
json TwoDrones() {
  json skimmer = {
      {"id", 1},
      {"shapeId", 20},
      {"name", "Skimmer"},
      {"description", "Fast."},
      {"icon", "drone_scout"},
      {"enemyIcon", "drone_fighter"},
      {"type", "SKIRMISH"},
      {"body", {{"radius", 0.22}, {"mass", 1.5}}},
      {"detectionRadius", 2.2},
      {"rays", Rays()},
      {"normalSpeed", 120},
      {"rotationSpeed", 8},
      {"offsetDistance", 1.5},
      {"pushOut", {{"speed", 240}, {"duration", 0.5}}},
      {"canDisengageMotherShip", true},
      {"formation", {{"max", 5}, {"offset", 0.8}, {"offsetY", 0.7}}},
      {"fireRatePerSecond", Curve(1.0f, 0.05f)},
      {"damage", Curve(4, 1)},
      {"damageMothership", Curve(3, 1)},
      {"maxHP", Curve(40, 8)},
      {"attackDistance", Curve(1.6f, 0)},
      {"motherShipAttackDistance", Curve(3, 0)},
      {"reward", {{"value", Curve(1, 0)}, {"currency", "CURRENCY_GEMS"}}},
      {"shooter",
       {{"kind", "spread"}, {"carrier", "pellet"}, {"projectilesCount", 3}, {"spreadShotAngle", 24}}},
  };
  // A full copy, so the changes below do not reach the skimmer. Fields left alone, such as the
  // rays, the formation and the mother ship distance, stay equal in both.
  json breacher = skimmer;
  breacher["id"] = 3;
  breacher["type"] = "BOMBARDER";
  // A bombarder may leave these out. The detection radius even has to go, since the loader refuses
  // one on a bombarder.
  for (const char* key : {"shapeId", "detectionRadius", "attackDistance", "pushOut"}) breacher.erase(key);
  // The inner braces become an array holding one point, [[0.1, 0.25]]. The JSON library makes an
  // object from braces only when each element is a pair that starts with a string.
  breacher["shooter"] = {{"kind", "homing"}, {"carrier", "missile"}, {"spawnPoints", {{0.1, 0.25}}}};
  return {{"drones", {skimmer, breacher}}};
}

// Gives each test its own directory, file path and registry. The registry collects over several
// loads within one test, so a test that reads Faults has to count the uses of each load it made.
class DroneContentTest : public ::testing::Test {
 protected:
  // Goes through a real file, because the loader takes a path. A later call overwrites the earlier
  // document, and a fault in the document leaves here as an exception.
  std::vector<DroneDefinition> Load(const json& doc) {
    kelvora_test::WriteBytes(file, doc.dump());
    return LoadDroneContent(file, kMaxLevel, references);
  }

  kelvora_test::TempDir dir;
  // Initialised from dir, so it must stay declared after it: members are built in the order they
  // are declared.
  std::filesystem::path file = dir.path() / "drones.json";
  ContentReferences references;
};

TEST_F(DroneContentTest, ReadsEveryField) {
  const std::vector<DroneDefinition> drones = Load(TwoDrones());
  // Fatal, because the references to drones[0] and drones[1] below need both entries to exist.
  ASSERT_EQ(drones.size(), 2u);
  const DroneDefinition& skimmer = drones[0];
  EXPECT_EQ(skimmer.DroneID, 1);
  EXPECT_EQ(skimmer.ShapeID, 20);
  EXPECT_EQ(skimmer.DisplayName, "Skimmer");
  EXPECT_EQ(skimmer.DisplayDescription, "Fast.");
  EXPECT_EQ(skimmer.DisplayIcon, "drone_scout");
  EXPECT_EQ(skimmer.DisplayIcon_enmy, "drone_fighter");
  EXPECT_EQ(skimmer.droneType, DroneTypes::SKIRMISH);
  EXPECT_FLOAT_EQ(skimmer.bodyRadius, 0.22f);
  EXPECT_FLOAT_EQ(skimmer.mass, 1.5f);
  EXPECT_FLOAT_EQ(skimmer.detectionRadius, 2.2f);
  // Comes from the length inside the rays object, which holds for the three rays together.
  EXPECT_FLOAT_EQ(skimmer.checkDistance, 0.6f);
  EXPECT_EQ(skimmer.rayCaster_right.origin, (engine::Vec2{0.26f, -0.16f}));
  EXPECT_FLOAT_EQ(skimmer.rayCaster_right.angle, -40.0f);
  EXPECT_FLOAT_EQ(skimmer.normalSpeed, 120.0f);
  EXPECT_FLOAT_EQ(skimmer.rotationSpeed, 8.0f);
  EXPECT_FLOAT_EQ(skimmer.offsetDistance, 1.5f);
  // Has no field of its own in the JSON: the presence of the pushOut object switches it on, and
  // the breacher below, without that object, gets false.
  EXPECT_TRUE(skimmer.pushOutOnSpawn);
  EXPECT_FLOAT_EQ(skimmer.pushOutSpeed, 240.0f);
  EXPECT_FLOAT_EQ(skimmer.pushOutDuration, 0.5f);
  EXPECT_TRUE(skimmer.canDisengageMotherShip);
  EXPECT_EQ(skimmer.MaxDronePerFormation, 5);
  EXPECT_FLOAT_EQ(skimmer.DroneFormationOffset, 0.8f);
  EXPECT_FLOAT_EQ(skimmer.DroneFormationOffsetY, 0.7f);
  EXPECT_EQ(skimmer.fireRatePerSecond, DerivativeValue(1.0f, 0.05f, CalcType::Linear));
  EXPECT_EQ(skimmer.Damage, DerivativeValue(4.0f, 1.0f, CalcType::Linear));
  EXPECT_EQ(skimmer.DamageMothership, DerivativeValue(3.0f, 1.0f, CalcType::Linear));
  EXPECT_EQ(skimmer.MaxHP, DerivativeValue(40.0f, 8.0f, CalcType::Linear));
  EXPECT_EQ(skimmer.AttackDistance, DerivativeValue(1.6f, 0.0f, CalcType::Linear));
  EXPECT_EQ(skimmer.MotherShipAttackDistance, DerivativeValue(3.0f, 0.0f, CalcType::Linear));
  EXPECT_EQ(skimmer.rewardValue, DerivativeValue(1.0f, 0.0f, CalcType::Linear));
  EXPECT_EQ(skimmer.rewardCurrencyType, CurrencyType::CURRENCY_GEMS);
  EXPECT_EQ(skimmer.shooter.kind, ShooterKind::Spread);
  EXPECT_EQ(skimmer.shooter.carrier, "pellet");

  const DroneDefinition& breacher = drones[1];
  EXPECT_EQ(breacher.droneType, DroneTypes::BOMBARDER);
  // A missing shape id stays an empty optional, so it cannot be confused with a real id; 0 would
  // be one, as the loader accepts ids from 0 up.
  EXPECT_EQ(breacher.ShapeID, std::nullopt);
  // With no radius in the file the value is 0, not one carried over from the drone before it.
  EXPECT_FLOAT_EQ(breacher.detectionRadius, 0.0f);
  EXPECT_FALSE(breacher.pushOutOnSpawn) << "it appears at full size and speed";
  // Without an attack distance of its own, the bombarder takes the one for mother ships, here 3 at
  // each level. A skirmisher gets no such fallback: leaving the field out is a fault there.
  EXPECT_EQ(breacher.AttackDistance, breacher.MotherShipAttackDistance);
  EXPECT_EQ(breacher.shooter.kind, ShooterKind::Homing);
}

TEST_F(DroneContentTest, DefinesItsIdsAndUsesShapesSpritesAndCarriers) {
  json doc = TwoDrones();
  doc["drones"][0]["shapeId"] = 99;
  doc["drones"][1]["icon"] = "drone_nope";
  doc["drones"][1]["shooter"]["carrier"] = "plasma";
  // Loads without a fault although three ids are wrong, because the loader only records their use.
  // Definitions can therefore follow after the load, as they do here.
  Load(doc);
  // No drone uses shape 20 any more, as its only use was changed to 99. A definition that nothing
  // refers to is not a fault.
  references.Define(ContentKind::Shape, 20);
  references.Define(ContentKind::Sprite, "drone_scout");
  references.Define(ContentKind::Sprite, "drone_fighter");
  // Carrier ids are stored with their kind in front. The spread shooter's pellet is found as a
  // projectile, while the homing shooter's carrier is looked up among the missiles and reported as
  // one.
  references.Define(ContentKind::Weapon, "projectile:pellet");
  // Resolves without a Define in this test, because the load itself defined the breacher's id 3.
  // The text "3" matches the number in the file.
  references.Use(ContentKind::Drone, "3", "waves.json", "/drones/0");
  std::vector<std::string> faults;
  for (const ContentError& fault : references.Faults())
    faults.push_back(fault.path() + ": " + fault.problem());
  EXPECT_EQ(faults, (std::vector<std::string>{"/drones/0/shapeId: no shape has the id 99",
                                              "/drones/1/icon: no sprite is called \"drone_nope\"",
                                              "/drones/1/shooter/carrier: no missile is called \"plasma\""}));
}

// Each broken field is refused with the file, its path and the problem.
TEST_F(DroneContentTest, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* at;             // JSON pointer of the field changed
    std::optional<json> value;  // none: taken out
    const char* path;
    const char* problem;
  };
  // Each row changes one field of a valid document. The 65 drones are copies with the same id, yet
  // the fault is their number, so the count is checked before duplicates. Curves fail at the first
  // bad level: damage 2, -1 is still allowed at level 2 with 0 and breaks at level 3 with -1. The
  // left ray turned to 180 degrees points back along x from 0.26 towards the body.
  const Case cases[] = {
      {"/drones", json::array(), "/drones", "expected at least one drone"},
      {"/drones", json(65, TwoDrones()["drones"][0]), "/drones", "expected at most 64 drones, found 65"},
      {"/colour", "#FFFFFF", "/colour", "unknown field"},
      {"/drones/0/colour", "#FFFFFF", "/drones/0/colour", "unknown field"},
      {"/drones/0/id", -1, "/drones/0/id", "must be at least 0"},
      {"/drones/1/id", 1, "/drones/1/id", "duplicate drone id 1 (also at /drones/0)"},
      {"/drones/0/name", "", "/drones/0/name", "must not be empty"},
      {"/drones/0/icon", std::nullopt, "/drones/0/icon", "missing field"},
      {"/drones/0/type", "SCOUT", "/drones/0/type", "unknown drone type \"SCOUT\""},
      {"/drones/0/body/radius", 0.01, "/drones/0/body/radius", "must lie between 0.05 and 2"},
      {"/drones/0/body/mass", 0, "/drones/0/body/mass", "must lie above 0"},
      {"/drones/0/detectionRadius", std::nullopt, "/drones/0/detectionRadius", "missing field"},
      {"/drones/1/detectionRadius", 2.0, "/drones/1/detectionRadius", "a bombarder never changes target"},
      // A ray that starts inside or on the body sees the drone itself in its way.
      {"/drones/0/rays/front/at", json::array({0.1, 0.0}), "/drones/0/rays/front/at",
       "must start outside the body"},
      {"/drones/0/rays/left/at", json::array({0.22, 0.0}), "/drones/0/rays/left/at",
       "must start outside the body"},
      {"/drones/0/rays/left/angle", 180, "/drones/0/rays/left/angle", "must run away from the body"},
      {"/drones/0/rays/right", std::nullopt, "/drones/0/rays/right", "missing field"},
      {"/drones/0/rays/length", 0, "/drones/0/rays/length", "must lie above 0"},
      {"/drones/0/normalSpeed", 0, "/drones/0/normalSpeed", "must lie above 0"},
      {"/drones/0/normalSpeed", 5000, "/drones/0/normalSpeed", "must lie above 0 and at most 1200"},
      {"/drones/0/pushOut/duration", 0, "/drones/0/pushOut/duration", "must lie above 0"},
      {"/drones/0/formation/max", 0, "/drones/0/formation/max", "must lie between 1 and 50"},
      // A rate that falls to 0 at some level, or below it, would never fire or fire every frame.
      {"/drones/0/fireRatePerSecond", Curve(1, -0.25f), "/drones/0/fireRatePerSecond",
       "must lie above 0 and at most 30 at every level from 0 to 5, found 0 at level 4"},
      {"/drones/0/maxHP", Curve(0.4f, 0), "/drones/0/maxHP", "must lie between 1"},
      {"/drones/0/damage", Curve(2, -1), "/drones/0/damage", "must lie between 0"},
      {"/drones/0/motherShipAttackDistance", Curve(0, 0), "/drones/0/motherShipAttackDistance",
       "must lie above 0"},
      {"/drones/0/attackDistance", std::nullopt, "/drones/0/attackDistance", "missing field"},
      {"/drones/0/reward/value", Curve(-1, 0), "/drones/0/reward/value", "must lie between 0"},
      {"/drones/0/reward/currency", "CURRENCY_GOLD", "/drones/0/reward/currency", "unknown currency"},
      {"/drones/0/reward/currency", "NONE", "/drones/0/reward/currency", "unknown currency"},
      {"/drones/0/shooter/kind", "laser", "/drones/0/shooter/kind", "unknown shooter kind \"laser\""},
      {"/drones/1/shooter/spawnPoints", json::array(), "/drones/1/shooter/spawnPoints",
       "a homing shooter needs at least one spawn point"},
  };
  for (const Case& c : cases) {
    // An absent value means the field is removed, so the trace says that instead of printing a
    // value.
    SCOPED_TRACE(std::string(c.at) + " = " + (c.value ? c.value->dump() : "(left out)"));
    // Starts again from a new valid document, so a row never sees the change made by the one
    // before.
    const json doc = kelvora_test::WithField(TwoDrones(), c.at, c.value);
    // The registry is shared by the rows, which does no harm here: this test looks only at what
    // the loader throws and never asks for Faults.
    kelvora_test::ExpectContentFault(
        file, doc.dump(), [&] { LoadDroneContent(file, kMaxLevel, references); }, c.path, c.problem);
  }
  EXPECT_THROW(LoadDroneContent(dir.path() / "absent.json", kMaxLevel, references), ContentError);

  // The curves are checked up to the highest merge level, not beyond it.
  json fading = TwoDrones();
  // The same curve that was refused above with a limit of 5. Up to level 3 it gives 1, 0.75, 0.5
  // and 0.25, so each checked value is above 0; the 0 at level 4 is out of reach.
  fading["drones"][0]["fireRatePerSecond"] = Curve(1, -0.25f);
  kelvora_test::WriteBytes(file, fading.dump());
  EXPECT_NO_THROW(LoadDroneContent(file, 3, references));
}

// The shipped drones, through the whole content: every way of firing but the single line ships,
// and every template builds a drone carrying its shooter.
TEST(ShippedDrones, EveryKindOfShooterShipsOnADroneThatCarriesIt) {
  kelvora_test::TestWorld test;
  test.world().AddSubsystem<engine::PhysicsWorld>();
  const Kelvora::Content::GameContent content = Kelvora::Content::LoadGameContent(engine::ContentRoot());
  // Borrowed from content, which must outlive the pointer and the templates reached through it.
  const Kelvora::Drovane::DroneDB* catalogue = content.catalogues.DronesDB.get();
  ASSERT_NE(catalogue, nullptr);
  std::set<ShooterKind> kinds;
  std::set<std::string> names;
  for (const Kelvora::Drovane::DroneTemplate& drone : catalogue->Drones()) {
    SCOPED_TRACE(drone.definition.DisplayName);
    kinds.insert(drone.definition.shooter.kind);
    names.insert(drone.definition.DisplayName);
    // Compares addresses: the lookup has to return the catalogue's own template, not an equal
    // copy.
    EXPECT_EQ(catalogue->GetDroneByID(drone.DroneID()), &drone);
    const Kelvora::Drovane::Gameplay::DroneShip& made = drone.prefab.Instantiate(test.scene());
    EXPECT_EQ(made.DroneID(), drone.DroneID());
    // Asks for the base behaviour, so any kind of shooter is found. The casts below then tell
    // whether the concrete class is the one its kind stands for.
    const auto* shooter = made.GetComponent<Kelvora::Drovane::Gameplay::DroneShootingBehaviour>();
    ASSERT_NE(shooter, nullptr);
    switch (drone.definition.shooter.kind) {
      case ShooterKind::Spread:
        EXPECT_NE(dynamic_cast<const Kelvora::Drovane::Gameplay::SB_SpreadShooter*>(shooter), nullptr);
        break;
      case ShooterKind::Burst:
        EXPECT_NE(dynamic_cast<const Kelvora::Drovane::Gameplay::SB_BurstShooter*>(shooter), nullptr);
        break;
      case ShooterKind::Homing:
        EXPECT_NE(dynamic_cast<const Kelvora::Drovane::Gameplay::SB_Homing*>(shooter), nullptr);
        break;
      case ShooterKind::Pulse:
        EXPECT_NE(dynamic_cast<const Kelvora::Drovane::Gameplay::SB_Pulse*>(shooter), nullptr);
        break;
      case ShooterKind::Arc:
        EXPECT_NE(dynamic_cast<const Kelvora::Drovane::Gameplay::SB_Arc*>(shooter), nullptr);
        break;
      // Nothing to cast here, but a shipped drone of this kind does not slip through: the set
      // compared after the loop leaves SingleLine out.
      case ShooterKind::SingleLine:
        break;
    }
  }
  // Fails in both directions, when a kind is no longer shipped and when one appears that is not
  // listed.
  EXPECT_EQ(kinds, (std::set<ShooterKind>{ShooterKind::Spread, ShooterKind::Burst, ShooterKind::Homing,
                                          ShooterKind::Pulse, ShooterKind::Arc}));
  EXPECT_EQ(names, (std::set<std::string>{"Skimmer", "Lancer", "Breacher", "Jammer", "Scythe"}));
}

}  // namespace
