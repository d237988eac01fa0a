/*
 * Checks how a shooter's JSON description becomes a ShooterDefinition, and how a bad one is
 * refused. Both tests go through one helper that parses a text and reads it as if it sat inside
 * the drones file. The first looks at accepted values and at the defaults for fields left out; the
 * second runs a table of broken texts and compares the file, the field path and the start of the
 * message in the error.
 */
#include "game/combat/ShooterDefinition.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"

namespace {

using engine::JsonNode;
using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::Drovane::ReadShooter;
using Kelvora::Drovane::ShooterDefinition;
using Kelvora::Drovane::ShooterKind;

// The place the reader is told it stands at. Error paths are built on it, so a bad kind is
// reported at "/drones/0/shooter/kind".
constexpr const char* kAt = "/drones/0/shooter";

// The parsed document stays alive until the definition has been returned by value. The text must
// be valid JSON: a syntax error throws the parser's own exception, which the refusal test does not
// catch.
ShooterDefinition Read(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  return ReadShooter(JsonNode(json, "drones.json", kAt));
}

TEST(ShooterDefinition, ReadsTheFieldsOfEachKind) {
  const ShooterDefinition spread =
      Read(R"({"kind": "spread", "carrier": "pellet", "projectilesCount": 3, "spreadShotAngle": 24})");
  EXPECT_EQ(spread.kind, ShooterKind::Spread);
  EXPECT_EQ(spread.carrier, "pellet");
  EXPECT_EQ(spread.projectilesCount, 3);
  EXPECT_EQ(spread.spreadShotAngle, 24.0f);

  // Zero is the lowest value allowed for both the count and the delay; the refusal table tries the
  // values just outside.
  const ShooterDefinition burst =
      Read(R"({"kind": "burst", "carrier": "bolt", "projectilesCount": 0, "delay": 0})");
  EXPECT_EQ(burst.kind, ShooterKind::Burst);
  EXPECT_EQ(burst.projectilesCount, 0) << "a burst of none fires nothing, and is allowed";
  EXPECT_EQ(burst.delay, 0.0f);

  const ShooterDefinition single =
      Read(R"({"kind": "single", "carrier": "bolt", "spawnPoints": [[0.3, 0]]})");
  EXPECT_EQ(single.kind, ShooterKind::SingleLine);
  EXPECT_EQ(single.spawnPoints, (std::vector<engine::Vec2>{{0.3f, 0.0f}}));

  const ShooterDefinition homing =
      Read(R"({"kind": "homing", "carrier": "missile", "spawnPoints": [[0.1, 0.25], [0.1, -0.25]]})");
  EXPECT_EQ(homing.kind, ShooterKind::Homing);
  EXPECT_EQ(homing.spawnPoints.size(), 2u);

  // maxSizeMothership is left out on purpose, to show that it takes the value of maxSize rather
  // than a fixed default.
  const ShooterDefinition pulse =
      Read(R"({"kind": "pulse", "carrier": "ring", "growthSpeed": 6, "maxSize": 2.4,
      "pulseInterval": 1.2, "DisableDuration": {"BaseValue": 0.8, "CommonDiff": 0.1, "calcType": "Linear"}})");
  EXPECT_EQ(pulse.kind, ShooterKind::Pulse);
  EXPECT_EQ(pulse.growthSpeed, 6.0f);
  EXPECT_EQ(pulse.maxSize, 2.4f);
  EXPECT_EQ(pulse.maxSizeMothership, 2.4f) << "the size against motherships defaults to the other";
  EXPECT_EQ(pulse.pulseInterval, 1.2f);
  EXPECT_EQ(pulse.DisableDuration, DerivativeValue(0.8f, 0.1f, CalcType::Linear));

  // Leaves out the angle and the disabling, so the checks below pin their defaults: a 90 degree
  // cone and no disabling, even at a higher level.
  const ShooterDefinition arc = Read(R"({"kind": "arc", "carrier": "arc", "growthSpeed": 5, "maxSize": 2})");
  EXPECT_EQ(arc.kind, ShooterKind::Arc);
  EXPECT_EQ(arc.angle, 90.0f);
  EXPECT_EQ(arc.DisableDuration.GetValueByLevel(3, false), 0.0f);
}

TEST(ShooterDefinition, RefusesWhatCannotWorkNamingTheField) {
  struct Case {
    const char* text;
    // An empty path means that the shooter object as a whole is at fault, as when a homing shooter
    // has no spawnPoints field at all. An empty spawnPoints list is reported at the field instead.
    const char* path;  // below the shooter's own path
    // Only the beginning of the message, so a long one may be cut short here.
    const char* problem;
  };
  // Each text has one fault, and the other fields it needs are present. A wave's life is size over
  // growth speed, so 8 at 2 a second would live 4 s and is refused at maxSizeMothership, although
  // maxSize 1 alone would live just 0.5 s. The disabling time is checked level by level: 1 - 0.5 *
  // level gives 0.5, 0 and then -0.5, so level 3 is the first one named. A misspelt field such as
  // spreadAngle is refused rather than ignored.
  const Case cases[] = {
      {R"([])", "", "expected an object"},
      {R"({"kind": "laser", "carrier": "x"})", "/kind", "unknown shooter kind \"laser\""},
      {R"({"kind": "spread", "carrier": "x", "spreadAngle": 24})", "/spreadAngle", "unknown field"},
      // A field of another kind would be read by none.
      {R"({"kind": "single", "carrier": "x", "projectilesCount": 3})", "/projectilesCount", "unknown field"},
      {R"({"kind": "pulse", "carrier": "x", "growthSpeed": 2, "maxSize": 1, "angle": 45})", "/angle",
       "unknown field"},
      {R"({"kind": "single"})", "/carrier", "missing field"},
      {R"({"kind": "single", "carrier": ""})", "/carrier", "must name a carrier"},
      {R"({"kind": "spread", "carrier": "x", "projectilesCount": -1})", "/projectilesCount",
       "must lie between 0 and 12"},
      {R"({"kind": "burst", "carrier": "x", "projectilesCount": 13})", "/projectilesCount",
       "must lie between 0 and 12"},
      {R"({"kind": "burst", "carrier": "x", "delay": -0.1})", "/delay", "must lie between 0 and 5"},
      {R"({"kind": "spread", "carrier": "x", "spreadShotAngle": 400})", "/spreadShotAngle",
       "must lie between 0 and 360"},
      {R"({"kind": "single", "carrier": "x", "spawnPoints": [[0, 0], [1, 0]]})", "/spawnPoints",
       "a projectile shooter has one spawn point"},
      {R"({"kind": "homing", "carrier": "x"})", "", "a homing shooter needs at least one spawn point"},
      {R"({"kind": "homing", "carrier": "x", "spawnPoints": []})", "/spawnPoints",
       "a homing shooter needs at least one spawn point"},
      {R"({"kind": "homing", "carrier": "x", "spawnPoints": [[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]})",
       "/spawnPoints", "at most 8 spawn points"},
      {R"({"kind": "homing", "carrier": "x", "spawnPoints": [[1]]})", "/spawnPoints/0", "expected [x, y]"},
      {R"({"kind": "homing", "carrier": "x", "spawnPoints": [[9, 0]]})", "/spawnPoints/0",
       "must lie within 5"},
      {R"({"kind": "pulse", "carrier": "x", "growthSpeed": 0, "maxSize": 1})", "/growthSpeed",
       "must be above 0"},
      {R"({"kind": "pulse", "carrier": "x", "growthSpeed": 1})", "/maxSize", "missing field"},
      // The defaults' wave (0.1 a second up to 5) would live 50 s.
      {R"({"kind": "arc", "carrier": "x", "growthSpeed": 0.1, "maxSize": 5})", "/maxSize",
       "a wave growing to 5 at 0.1 a second lives 50 s"},
      {R"({"kind": "pulse", "carrier": "x", "growthSpeed": 2, "maxSize": 1, "maxSizeMothership": 8})",
       "/maxSizeMothership", "a wave growing to 8"},
      {R"({"kind": "pulse", "carrier": "x", "growthSpeed": 2, "maxSize": 1, "pulseInterval": 0})",
       "/pulseInterval", "must lie between 0.1 and 60"},
      {R"({"kind": "arc", "carrier": "x", "growthSpeed": 2, "maxSize": 1, "angle": 0})", "/angle",
       "must be above 0"},
      {R"({"kind": "arc", "carrier": "x", "growthSpeed": 2, "maxSize": 1, "angle": 400})", "/angle",
       "must lie between 0 and 360"},
      {R"({"kind": "arc", "carrier": "x", "growthSpeed": 2, "maxSize": 1,
           "DisableDuration": {"BaseValue": 1, "CommonDiff": -0.5, "calcType": "Linear"}})",
       "/DisableDuration",
       "must lie between 0 and 10 seconds at every level up to 10, found -0.5 at level 3"},
      {R"({"kind": "pulse", "carrier": "x", "growthSpeed": 2, "maxSize": 1, "spawnPoints": [[0, 0]]})",
       "/spawnPoints", "a wave leaves from the drone itself"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.text);
    try {
      Read(each.text);
      // Reached only when the text was accepted. It records a failure without throwing, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.file(), "drones.json");
      // The full path is compared exactly, so a fault reported at the parent or at a sibling field
      // fails the case.
      EXPECT_EQ(error.path(), std::string(kAt) + each.path);
      EXPECT_TRUE(error.problem().starts_with(each.problem)) << error.problem();
    }
  }
}

}  // namespace
