/*
 * Reads a shooter from JSON into a ShooterDefinition and builds the matching behaviour on a drone.
 * ReadShooter takes the kind first, because it decides which fields are allowed, then reads and
 * bounds the values, reporting a failure on the node it concerns. AddShooter looks up the carrier,
 * and Build picks the component class and copies the fields into it. A new kind needs an entry in
 * kKinds and a case in each switch over ShooterKind.
 */
#include "game/combat/ShooterDefinition.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/combat/CarrierRules.h"
#include "game/combat/SB_Arc.h"
#include "game/combat/SB_BurstShooter.h"
#include "game/combat/SB_Homing.h"
#include "game/combat/SB_Pulse.h"
#include "game/combat/SB_SingleLineShooter.h"
#include "game/combat/SB_SpreadShooter.h"
#include "game/combat/WeaponsDB.h"
#include "game/core/ContentFields.h"
#include "game/core/DerivativeValueReader.h"

namespace Kelvora::Drovane {
namespace {

using engine::JsonNode;

// Searched both ways: by name in ReadKind and by kind in ShooterKindName. ReadKind's error message
// repeats the names by hand and has to be kept in step.
constexpr std::array<std::pair<std::string_view, ShooterKind>, 6> kKinds{{
    {"single", ShooterKind::SingleLine},
    {"spread", ShooterKind::Spread},
    {"burst", ShooterKind::Burst},
    {"homing", ShooterKind::Homing},
    {"pulse", ShooterKind::Pulse},
    {"arc", ShooterKind::Arc},
}};

// Names match exactly, case included. There is no value to give for an unknown name, so the
// function relies on Fail not returning.
ShooterKind ReadKind(const JsonNode& node) {
  const std::string name = node.AsString();
  for (const auto& [kindName, kind] : kKinds) {
    if (kindName == name) return kind;
  }
  node.Fail("unknown shooter kind \"" + name + "\" (expected single, spread, burst, homing, pulse or arc)");
}

// The value at `key`, or `fallback` when the field is absent; within [min, max].
float ReadBounded(const JsonNode& node, std::string_view key, float fallback, float min, float max) {
  return node.Has(key) ? ReadNumber(node, key, min, max) : fallback;
}

// A count of 0 is accepted: the spread shooter then returns early and the burst loop runs no turn,
// so neither fires a projectile.
int ReadCount(const JsonNode& node, int fallback) {
  return node.Has("projectilesCount") ? ReadInt(node, "projectilesCount", 0, kMaxShotsPerFire) : fallback;
}

// The fields a kind reads; any other is a misspelt field or one of another kind.
std::vector<std::string_view> KnownFields(ShooterKind kind) {
  // These three are accepted for every kind, even waves, which cannot use spawnPoints; ReadWave
  // refuses them later with a message that says why.
  std::vector<std::string_view> known{"kind", "carrier", "spawnPoints"};
  switch (kind) {
    case ShooterKind::SingleLine:
    case ShooterKind::Homing:
      break;
    case ShooterKind::Spread:
      known.insert(known.end(), {"projectilesCount", "spreadShotAngle"});
      break;
    case ShooterKind::Burst:
      known.insert(known.end(), {"projectilesCount", "delay"});
      break;
    case ShooterKind::Pulse:
      known.insert(known.end(),
                   {"growthSpeed", "maxSize", "maxSizeMothership", "pulseInterval", "DisableDuration"});
      break;
    case ShooterKind::Arc:
      known.insert(known.end(), {"growthSpeed", "maxSize", "angle", "DisableDuration"});
      break;
  }
  return known;
}

std::vector<engine::Vec2> ReadSpawnPoints(const JsonNode& node) {
  std::vector<engine::Vec2> points;
  if (!node.Has("spawnPoints")) return points;
  for (const JsonNode& item : node["spawnPoints"].Items()) {
    const engine::Vec2 point = ReadPoint(item);
    // Written as a negated "within" test so that NaN, which fails every such comparison, is
    // refused as well.
    if (!(std::abs(point.x) <= kMaxLaunchOffset && std::abs(point.y) <= kMaxLaunchOffset))
      item.Fail(fmt::format("must lie within {} units of the drone on each axis", kMaxLaunchOffset));
    points.push_back(point);
  }
  return points;
}

// A wave's size at full growth, whose life must stay within kMaxWaveSeconds.
float ReadWaveSize(const JsonNode& node, std::string_view key, float fallback, float growthSpeed) {
  const float size = node.Has(key) ? node.GetFloat(key) : fallback;
  // An absent key has no node of its own, so a bad fallback is reported on the shooter's node.
  const JsonNode at = node.Has(key) ? node[key] : node;
  if (!(size > 0.0f && size <= kMaxWaveSize))
    at.Fail(fmt::format("{} must lie above 0 and at most {}, found {}", key, kMaxWaveSize, size));
  // ReadWave has already refused a growthSpeed of 0 or less, so the division is sound. A size of 6
  // at 2 a second gives a life of 3 s.
  if (size / growthSpeed > kMaxWaveSeconds) {
    at.Fail(fmt::format("a wave growing to {} at {} a second lives {} s, more than {} s", size, growthSpeed,
                        size / growthSpeed, kMaxWaveSeconds));
  }
  return size;
}

DerivativeValue ReadDisableDuration(const JsonNode& node) {
  if (!node.Has("DisableDuration")) return {};
  const JsonNode field = node["DisableDuration"];
  const DerivativeValue seconds = ReadDerivativeValue(field);
  // The value changes with the level, so one sample would not prove the range. Each level from 0
  // to kCheckedDroneLevels is tried, with the same unrounded call the wave shooters make when they
  // fire; higher levels are not checked.
  for (int level = 0; level <= kCheckedDroneLevels; ++level) {
    const float value = seconds.GetValueByLevel(level, false);
    if (!(value >= 0.0f && value <= kMaxDisableSeconds)) {
      field.Fail(
          fmt::format("must lie between 0 and {} seconds at every level up to {}, found {} at level {}",
                      kMaxDisableSeconds, kCheckedDroneLevels, value, level));
    }
  }
  return seconds;
}

void ReadWave(const JsonNode& node, ShooterDefinition& shooter) {
  // The growth must be read and found positive before any size, because ReadWaveSize divides by
  // it.
  const JsonNode growth = node["growthSpeed"];
  shooter.growthSpeed = growth.AsFloat();
  if (!(shooter.growthSpeed > 0.0f))
    growth.Fail(fmt::format("must be above 0, found {}", shooter.growthSpeed));
  (void)node["maxSize"];  // required: the default, 5 at 0.1 a second, would live 50 s
  shooter.maxSize = ReadWaveSize(node, "maxSize", shooter.maxSize, shooter.growthSpeed);
  shooter.DisableDuration = ReadDisableDuration(node);
  // An empty spawnPoints list passes, as it asks for nothing.
  if (!shooter.spawnPoints.empty())
    node["spawnPoints"].Fail("a wave leaves from the drone itself; remove spawnPoints");
}

// A behaviour of the projectile kinds, with its projectile and its spawn point (one at most).
template <class Shooter>
Shooter& AddProjectileShooter(engine::GameObject& drone, const ShooterDefinition& definition,
                              const WeaponsDB& weapons) {
  auto& shooter = drone.AddComponent<Shooter>();
  shooter.projectile = weapons.GetProjectile(definition.carrier);
  // With no point given the reference stays empty, and SB_ProjectileShooter::Init later fills in
  // the drone's own object.
  if (!definition.spawnPoints.empty()) {
    engine::GameObject& point = drone.CreateChild("Projectile Spawn Point");
    // The position is local to the drone, so the point moves and turns with it.
    point.transform().SetLocalPosition(definition.spawnPoints.front());
    shooter.projectileSpawnPoint = &point;
  }
  // Compiled in only for classes that have the member: the spread and burst shooters do, the
  // single-line shooter does not.
  if constexpr (requires { shooter.projectilesCount; })
    shooter.projectilesCount = definition.projectilesCount;
  return shooter;
}

// A behaviour of the wave kinds, with its wave and how the wave grows and disables.
template <class Shooter>
Shooter& AddWaveShooter(engine::GameObject& drone, const ShooterDefinition& definition,
                        const WeaponsDB& weapons) {
  // Sets only what both wave kinds share; Build adds the cone angle of the arc, and the interval
  // and mothership size of the pulse.
  auto& shooter = drone.AddComponent<Shooter>();
  shooter.pulseWave = weapons.GetWave(definition.carrier);
  shooter.growthSpeed = definition.growthSpeed;
  shooter.maxSize = definition.maxSize;
  shooter.DisableDuration = definition.DisableDuration;
  return shooter;
}

Gameplay::DroneShootingBehaviour& Build(engine::GameObject& drone, const ShooterDefinition& definition,
                                        const WeaponsDB& weapons) {
  switch (definition.kind) {
    case ShooterKind::SingleLine:
      return AddProjectileShooter<Gameplay::SB_SingleLineShooter>(drone, definition, weapons);
    case ShooterKind::Spread: {
      auto& shooter = AddProjectileShooter<Gameplay::SB_SpreadShooter>(drone, definition, weapons);
      shooter.spreadShotAngle = definition.spreadShotAngle;
      return shooter;
    }
    case ShooterKind::Burst: {
      auto& shooter = AddProjectileShooter<Gameplay::SB_BurstShooter>(drone, definition, weapons);
      shooter.delay = definition.delay;
      return shooter;
    }
    case ShooterKind::Homing: {
      auto& shooter = drone.AddComponent<Gameplay::SB_Homing>();
      shooter.missile = weapons.GetMissile(definition.carrier);
      for (std::size_t i = 0; i < definition.spawnPoints.size(); ++i) {
        // Names count from 1, so the first entry becomes "Launch Point 1".
        engine::GameObject& point = drone.CreateChild("Launch Point " + std::to_string(i + 1));
        point.transform().SetLocalPosition(definition.spawnPoints[i]);
        shooter.spawnPoints.emplace_back(&point);
      }
      return shooter;
    }
    case ShooterKind::Pulse: {
      auto& shooter = AddWaveShooter<Gameplay::SB_Pulse>(drone, definition, weapons);
      // Rings get a child of their own; SB_Pulse::OnDisable searches below it for the rings to
      // give back.
      shooter.pulseParent = &drone.CreateChild("Pulses");
      shooter.maxSizeMothership = definition.maxSizeMothership;
      shooter.pulseInterval = definition.pulseInterval;
      return shooter;
    }
    case ShooterKind::Arc: {
      auto& shooter = AddWaveShooter<Gameplay::SB_Arc>(drone, definition, weapons);
      shooter.angle = definition.angle;
      return shooter;
    }
  }
  // The six kinds have returned above, so this serves only a value outside them. The component
  // gets no projectile, and its shots report a missing carrier.
  return drone.AddComponent<Gameplay::SB_SingleLineShooter>();
}

}  // namespace

const char* ShooterKindName(ShooterKind kind) {
  for (const auto& [name, each] : kKinds) {
    // data() can serve as a C string here because the names in kKinds are views of whole literals,
    // which end in a zero.
    if (each == kind) return name.data();
  }
  return "single";
}

// Tells which section of the weapon catalogue a kind's carrier name belongs to, so the lookup in
// AddShooter has to agree with the getter Build uses for that kind.
CarrierKind ShooterCarrierKind(ShooterKind kind) {
  switch (kind) {
    case ShooterKind::SingleLine:
    case ShooterKind::Spread:
    case ShooterKind::Burst:
      return CarrierKind::Projectile;
    case ShooterKind::Homing:
      return CarrierKind::Missile;
    case ShooterKind::Pulse:
    case ShooterKind::Arc:
      return CarrierKind::Wave;
  }
  return CarrierKind::Projectile;
}

ShooterDefinition ReadShooter(const JsonNode& node) {
  ExpectObject(node);
  ShooterDefinition shooter;
  shooter.kind = ReadKind(node["kind"]);
  // Runs before any value is read, so a field of another kind is refused by name: "delay" on a
  // spread shooter fails here instead of being ignored.
  RejectUnknownFields(node, KnownFields(shooter.kind));
  const JsonNode carrier = node["carrier"];
  shooter.carrier = carrier.AsString();
  if (shooter.carrier.empty()) carrier.Fail("must name a carrier of weapons.json");
  shooter.spawnPoints = ReadSpawnPoints(node);

  switch (shooter.kind) {
    case ShooterKind::SingleLine:
    case ShooterKind::Spread:
    case ShooterKind::Burst:
      // AddProjectileShooter uses only the first point, so further ones would be dropped without
      // notice.
      if (shooter.spawnPoints.size() > 1)
        node["spawnPoints"].Fail("a projectile shooter has one spawn point, found " +
                                 std::to_string(shooter.spawnPoints.size()));
      // Each kind holds only its own of these fields: the others were refused above as unknown.
      shooter.projectilesCount = ReadCount(node, shooter.projectilesCount);
      shooter.spreadShotAngle = ReadBounded(node, "spreadShotAngle", shooter.spreadShotAngle, 0.0f, 360.0f);
      shooter.delay = ReadBounded(node, "delay", shooter.delay, 0.0f, kMaxBurstDelay);
      break;
    case ShooterKind::Homing:
      // A missile needs somewhere to leave from.
      if (shooter.spawnPoints.empty()) {
        (node.Has("spawnPoints") ? node["spawnPoints"] : node)
            .Fail("a homing shooter needs at least one spawn point");
      }
      if (shooter.spawnPoints.size() > static_cast<std::size_t>(kMaxLaunchPoints)) {
        node["spawnPoints"].Fail(
            fmt::format("at most {} spawn points, found {}", kMaxLaunchPoints, shooter.spawnPoints.size()));
      }
      break;
    case ShooterKind::Pulse:
      ReadWave(node, shooter);
      // Must follow ReadWave, since it falls back on the maxSize just read: with maxSize 3 and no
      // maxSizeMothership, rings reach 3 against a mothership too.
      shooter.maxSizeMothership =
          ReadWaveSize(node, "maxSizeMothership", shooter.maxSize, shooter.growthSpeed);
      shooter.pulseInterval =
          ReadBounded(node, "pulseInterval", shooter.pulseInterval, kMinPulseInterval, kMaxPulseInterval);
      break;
    case ShooterKind::Arc:
      ReadWave(node, shooter);
      shooter.angle = ReadBounded(node, "angle", shooter.angle, 0.0f, 360.0f);
      // ReadBounded lets 0 through because its range includes both ends; a cone of 0 degrees would
      // hit only what lies exactly on the nose.
      if (!(shooter.angle > 0.0f)) node["angle"].Fail("must be above 0, found 0");
      break;
  }
  return shooter;
}

Gameplay::DroneShootingBehaviour& AddShooter(engine::GameObject& drone, const ShooterDefinition& definition,
                                             const WeaponsDB& weapons) {
  const CarrierKind carrier = ShooterCarrierKind(definition.kind);
  const CarrierLook* look = weapons.GetLook(carrier, definition.carrier);
  // A missing carrier is logged but not fatal: the behaviour is still built, so the caller gets a
  // valid reference, only without fire feedback.
  if (look == nullptr) {
    engine::Log::Error("AddShooter: the weapon catalogue has no {} \"{}\"; {} fires nothing",
                       CarrierKindName(carrier), definition.carrier, drone.name());
  }
  Gameplay::DroneShootingBehaviour& shooter = Build(drone, definition, weapons);
  if (look != nullptr) shooter.OnFireFeedback = Gameplay::AddClipFeedback(drone, look->fireSound);
  return shooter;
}

}  // namespace Kelvora::Drovane
