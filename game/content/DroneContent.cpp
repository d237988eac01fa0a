/*
 * Turns the drone file into checked definitions and wraps them in a catalogue that can build
 * drones. LoadDroneContent passes each item to ReadDrone, which fills one DroneDefinition and
 * throws at the first bad field. Curves are tested at each whole level up to the given maximum, so
 * a bad value shows at load rather than in a match. Ids of shapes, sprites and weapons are
 * recorded as uses in the shared ContentReferences and left for its check, while drone ids are
 * defined there.
 */
#include "game/content/DroneContent.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/storage/JsonReader.h"
#include "game/combat/DroneFactory.h"
#include "game/combat/ShooterDefinition.h"
#include "game/content/WeaponContent.h"
#include "game/core/ContentFields.h"
#include "game/core/DerivativeValueReader.h"
#include "game/meta/Currency.h"

namespace Kelvora::Content {
namespace {

using Drovane::DroneDefinition;
using Drovane::DroneRay;
using Drovane::Gameplay::DroneTypes;
using engine::JsonNode;

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Names match exactly, case included. No return follows Fail because it throws.
DroneTypes ReadType(const JsonNode& node) {
  const std::string name = node.AsString();
  if (name == "BOMBARDER") return DroneTypes::BOMBARDER;
  if (name == "SKIRMISH") return DroneTypes::SKIRMISH;
  if (name == "GUNNER") return DroneTypes::GUNNER;
  node.Fail("unknown drone type \"" + name + "\" (expected BOMBARDER, SKIRMISH or GUNNER)");
}

// How a curve must stay at every level the game plays it at.
struct LevelRule {
  float min = 0.0f;
  bool aboveMin = false;  // strictly above `min`
  float max = kMaxCurveValue;
  bool rounded = false;  // as the drone reads it
};

// Samples the curve at both ends and each level between, so a maxLevel of 5 means six samples. The
// curve itself is returned, not the samples. maxLevel must be 0 or more, or nothing is sampled and
// the rule goes unchecked.
DerivativeValue ReadLevelled(const JsonNode& node, int maxLevel, const LevelRule& rule) {
  const DerivativeValue curve = ReadDerivativeValue(node);
  for (int level = 0; level <= maxLevel; ++level) {
    const float value = curve.GetValueByLevel(level, rule.rounded);
    // The comparisons are negated so that a NaN, which compares false with everything, counts as
    // too low instead of slipping through. With a min of 0, a value of exactly 0 passes unless
    // aboveMin is set.
    const bool low = rule.aboveMin ? !(value > rule.min) : !(value >= rule.min);
    if (low || !(value <= rule.max)) {
      node.Fail(fmt::format("must lie {} {} and at most {} at every level from 0 to {}, found {} at level {}",
                            rule.aboveMin ? "above" : "between", rule.min, rule.max, maxLevel, value, level));
    }
  }
  return curve;
}

// Reads a ray whose origin is measured from the body's centre. With a radius of 0.22 the origin
// must lie more than 0.24 away: [0.26, 0.16] is about 0.305 from the centre and passes, while
// [0.2, 0.1] is about 0.224 and is refused.
DroneRay ReadRay(const JsonNode& node, float bodyRadius) {
  RejectUnknownFields(node, {"at", "angle"});
  const JsonNode at = node["at"];
  DroneRay ray;
  ray.origin = ReadPoint(at);
  ray.angle = ReadNumber(node, "angle", -180.0f, 180.0f);
  const float distance = ray.origin.Length();
  // A ray from inside or on the body would see the drone itself in its way.
  if (!(distance > bodyRadius + kRayMargin)) {
    at.Fail(fmt::format("must start outside the body, more than {} from its centre, found {}",
                        bodyRadius + kRayMargin, distance));
  }
  if (!(distance <= kMaxDroneReach)) at.Fail(fmt::format("must lie within {} of the drone", kMaxDroneReach));
  const engine::Vec2 direction{std::cos(ray.angle * kDegreesToRadians),
                               std::sin(ray.angle * kDegreesToRadians)};
  // The sign of this dot product tells whether the ray heads outwards. From [0.3, 0] an angle of 0
  // gives 0.3 and passes, while 180 gives -0.3 and is refused. A ray at right angles to its origin
  // gives about 0, the limit of what is accepted.
  if (direction.x * ray.origin.x + direction.y * ray.origin.y < 0.0f)
    node["angle"].Fail("must run away from the body, not back across it");
  return ray;
}

// Needs drone.bodyRadius to be set already, since each ray is checked against it. The three rays
// share a single length.
void ReadRays(const JsonNode& node, DroneDefinition& drone) {
  RejectUnknownFields(node, {"length", "front", "left", "right"});
  drone.checkDistance = ReadPositive(node, "length", kMaxDroneReach);
  drone.rayCaster = ReadRay(node["front"], drone.bodyRadius);
  drone.rayCaster_left = ReadRay(node["left"], drone.bodyRadius);
  drone.rayCaster_right = ReadRay(node["right"], drone.bodyRadius);
}

void ReadReward(const JsonNode& node, int maxLevel, DroneDefinition& drone) {
  RejectUnknownFields(node, {"value", "currency"});
  drone.rewardValue = ReadLevelled(node["value"], maxLevel, {.rounded = true});
  const JsonNode currency = node["currency"];
  const std::string name = currency.AsString();
  const std::optional<CurrencyType> type = Pelliq::CurrencyTypeFromName(name);
  // A name that resolves to NONE is refused like an unknown one, so a reward has a real currency.
  if (!type || *type == CurrencyType::NONE)
    currency.Fail("unknown currency \"" + name +
                  "\" (expected CURRENCY_COIN, CURRENCY_DICE or CURRENCY_GEMS)");
  drone.rewardCurrencyType = *type;
}

// Fills one definition from one item. Some reads depend on earlier ones: the type decides which
// fields are allowed or required, the body radius is needed by the rays, and the mothership's
// distance may stand in for the drone's own. Unknown fields are refused first, so a misspelt
// optional field such as "pushOut" is reported instead of being taken as absent.
DroneDefinition ReadDrone(const JsonNode& item, int maxLevel, ContentReferences& references) {
  RejectUnknownFields(item, {"id",
                             "shapeId",
                             "name",
                             "description",
                             "icon",
                             "enemyIcon",
                             "type",
                             "body",
                             "detectionRadius",
                             "rays",
                             "normalSpeed",
                             "rotationSpeed",
                             "offsetDistance",
                             "pushOut",
                             "canDisengageMotherShip",
                             "formation",
                             "fireRatePerSecond",
                             "damage",
                             "damageMothership",
                             "maxHP",
                             "attackDistance",
                             "motherShipAttackDistance",
                             "reward",
                             "shooter"});
  DroneDefinition drone;
  drone.DroneID = ReadIntAtLeast(item, "id", 0);
  // Without the field, ShapeID keeps its default and no use is recorded, so the reference check
  // has nothing to look up.
  if (item.Has("shapeId")) {
    const JsonNode shape = item["shapeId"];
    drone.ShapeID = shape.AsInt();
    references.Use(ContentKind::Shape, shape);
  }
  drone.DisplayName = ReadNonEmptyString(item, "name");
  drone.DisplayDescription = item.GetString("description");
  drone.DisplayIcon = ReadNonEmptyString(item, "icon");
  references.Use(ContentKind::Sprite, item["icon"]);
  drone.DisplayIcon_enmy = ReadNonEmptyString(item, "enemyIcon");
  references.Use(ContentKind::Sprite, item["enemyIcon"]);
  drone.droneType = ReadType(item["type"]);
  const bool bombarder = drone.droneType == DroneTypes::BOMBARDER;

  const JsonNode body = item["body"];
  RejectUnknownFields(body, {"radius", "mass"});
  drone.bodyRadius = ReadNumber(body, "radius", kMinBodyRadius, kMaxBodyRadius);
  drone.mass = ReadPositive(body, "mass", kMaxDroneMass);
  // A bombarder with a detection radius is refused rather than having the value ignored, so an
  // author learns that it would do nothing.
  if (bombarder) {
    if (item.Has("detectionRadius"))
      item["detectionRadius"].Fail("a bombarder never changes target and has no detection area");
  } else {
    drone.detectionRadius = ReadPositive(item, "detectionRadius", kMaxDroneReach);
  }
  ReadRays(item["rays"], drone);

  drone.normalSpeed = ReadPositive(item, "normalSpeed", kMaxDroneSpeed);
  drone.rotationSpeed = ReadPositive(item, "rotationSpeed", kMaxDroneTurnRate);
  drone.offsetDistance = ReadNumber(item, "offsetDistance", 0.0f, kMaxDroneReach);
  // The presence of the object alone switches the push-out on. Its speed may then be 0, but its
  // duration must be above 0.
  drone.pushOutOnSpawn = item.Has("pushOut");
  if (drone.pushOutOnSpawn) {
    const JsonNode pushOut = item["pushOut"];
    RejectUnknownFields(pushOut, {"speed", "duration"});
    drone.pushOutSpeed = ReadNumber(pushOut, "speed", 0.0f, kMaxDroneSpeed);
    drone.pushOutDuration = ReadPositive(pushOut, "duration", kMaxPushOutSeconds);
  }
  drone.canDisengageMotherShip = item.GetBool("canDisengageMotherShip");

  const JsonNode formation = item["formation"];
  RejectUnknownFields(formation, {"max", "offset", "offsetY"});
  // A formation of none would take the card's drones and release nothing.
  drone.MaxDronePerFormation = ReadInt(formation, "max", 1, kMaxFormation);
  drone.DroneFormationOffset = ReadNumber(formation, "offset", 0.0f, kMaxDroneReach);
  drone.DroneFormationOffsetY = ReadNumber(formation, "offsetY", 0.0f, kMaxDroneReach);

  // The rate must stay above 0 because a rate of 0 shots a second has no finite interval between
  // shots.
  drone.fireRatePerSecond =
      ReadLevelled(item["fireRatePerSecond"], maxLevel, {.aboveMin = true, .max = kMaxFireRate});
  drone.Damage = ReadLevelled(item["damage"], maxLevel, {.rounded = true});
  drone.DamageMothership = ReadLevelled(item["damageMothership"], maxLevel, {.rounded = true});
  // The minimum applies to the rounded value, the one the drone reads, so it starts with at least
  // 1 hit point at each checked level.
  drone.MaxHP = ReadLevelled(item["maxHP"], maxLevel, {.min = 1.0f, .rounded = true});
  const LevelRule distance{.aboveMin = true, .max = kMaxDroneReach};
  drone.MotherShipAttackDistance = ReadLevelled(item["motherShipAttackDistance"], maxLevel, distance);
  // Must follow the read of MotherShipAttackDistance, which a bombarder without its own distance
  // copies. Other types always go through ReadLevelled, so the field is required of them.
  drone.AttackDistance = bombarder && !item.Has("attackDistance")
                             ? drone.MotherShipAttackDistance
                             : ReadLevelled(item["attackDistance"], maxLevel, distance);
  ReadReward(item["reward"], maxLevel, drone);

  const JsonNode shooter = item["shooter"];
  // The shooter is read before its carrier is recorded, because its kind decides which sort of
  // weapon the carrier id refers to.
  drone.shooter = Drovane::ReadShooter(shooter);
  UseCarrier(references, Drovane::ShooterCarrierKind(drone.shooter.kind), shooter["carrier"]);
  return drone;
}

}  // namespace

// Returns the definitions in file order. `maxLevel` should be the highest level at which drones
// are played, since curves are not checked beyond it.
std::vector<DroneDefinition> LoadDroneContent(const std::filesystem::path& file, int maxLevel,
                                              ContentReferences& references) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  RejectUnknownFields(root, {"drones"});
  const JsonNode list = root["drones"];
  const std::vector<JsonNode> items = list.Items();
  if (items.empty()) list.Fail("expected at least one drone");
  if (items.size() > kMaxDrones)
    list.Fail(fmt::format("expected at most {} drones, found {}", kMaxDrones, items.size()));

  std::vector<DroneDefinition> drones;
  // Maps each id to the JSON path where it first appeared, so that a duplicate's message can point
  // to both places.
  std::map<int, std::string> idsSeen;
  for (const JsonNode& item : items) {
    DroneDefinition drone = ReadDrone(item, maxLevel, references);
    // emplace leaves an existing entry alone and returns an iterator to it, so on a duplicate `at`
    // still holds the first drone's path.
    if (const auto [at, fresh] = idsSeen.emplace(drone.DroneID, item.path()); !fresh)
      item["id"].Fail(fmt::format("duplicate drone id {} (also at {})", drone.DroneID, at->second));
    references.Define(ContentKind::Drone, drone.DroneID);
    drones.push_back(std::move(drone));
  }
  return drones;
}

// Loads the definitions first, so a fault in the file throws before any catalogue is made.
// `weapons` must not be null, since the shooter callback dereferences it.
std::shared_ptr<Drovane::DroneDB> LoadDroneCatalogue(const std::filesystem::path& file, int maxLevel,
                                                     std::shared_ptr<const Drovane::WeaponsDB> weapons,
                                                     ContentReferences& references) {
  std::vector<DroneDefinition> drones = LoadDroneContent(file, maxLevel, references);
  // The callback owns a share of the weapons through its capture, so they stay alive for as long
  // as a copy of it exists. Capturing a reference instead would leave it dangling once this
  // function returns, as drones are built later.
  Drovane::ShooterAdder addShooter = [weapons = std::move(weapons)](engine::GameObject& drone,
                                                                    const Drovane::ShooterDefinition& shooter)
      -> Drovane::Gameplay::DroneShootingBehaviour& { return Drovane::AddShooter(drone, shooter, *weapons); };
  return std::make_shared<Drovane::DroneDB>(
      std::move(drones), Drovane::MakeDroneBuilder(Drovane::DefaultDroneLook(), addShooter));
}

}  // namespace Kelvora::Content
