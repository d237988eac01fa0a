/*
 * Checks how units are released and how the card row is laid out, as read from production.json.
 * The shipped values are tested first, then copies with one field changed must be refused at the
 * expected path. A last step changes two fields together to show that a value refused in one
 * combination is accepted in another.
 */
#include "game/content/ProductionContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Content::LoadProductionContent;
using nlohmann::json;

// Read from disk on each call, so a case starts from an unaltered document.
json Shipped() {
  return engine::LoadJsonFile(engine::ContentRoot() / "production.json");
}

TEST(ProductionContent, ShippedSettingsReleaseFormationsOnATap) {
  const auto content = LoadProductionContent(engine::ContentRoot() / "production.json");
  const Kelvora::Drovane::ProductionSettings& settings = content.settings;
  EXPECT_TRUE(settings.burstSpawn);
  EXPECT_FALSE(settings.autoSpawnUnits);
  EXPECT_TRUE(settings.useAggregatedMaxPopCap);
  EXPECT_TRUE(settings.maxCapOnlyCards);
  EXPECT_FLOAT_EQ(settings.SpawnDelay, 0.125f);
  EXPECT_FLOAT_EQ(settings.indicatorMoveDuration, 0.4f);
  // The row takes the hand's place, and a card is wide enough for a thumb.
  EXPECT_GE(content.card.rowTop, 1540.0f);
  EXPECT_LE(content.card.rowTop + content.card.rowHeight, 1840.0f);
  EXPECT_GE(content.card.cardSize.x, Kelvora::Content::kMinCardSize);
}

TEST(ProductionContent, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* at;
    std::optional<json> value;
    const char* path;
    const char* problem;
  };
  // Several cases rest on shipped values. autoSpawnUnits clashes only because burstSpawn ships as
  // true, and a card 201 high fails to fit only while the row is lower than that. A width of 149
  // is one short of the minimum. SpawnDelay excludes 0, while the range for indicatorMoveDuration
  // includes it.
  const Case cases[] = {
      // The queue that takes auto-allotted drones never runs while taps release formations.
      {"/autoSpawnUnits", true, "/autoSpawnUnits", "cannot be true together with burstSpawn"},
      {"/burstSpawn", std::nullopt, "/burstSpawn", "missing field"},
      {"/burstSpawn", 1, "/burstSpawn", "expected"},
      {"/SpawnDelay", 0, "/SpawnDelay", "must lie above 0 and at most 10"},
      {"/SpawnDelay", 11, "/SpawnDelay", "must lie above 0 and at most 10"},
      {"/indicatorMoveDuration", -0.1, "/indicatorMoveDuration", "must lie between 0 and 10"},
      {"/maxCapOnlyCards", std::nullopt, "/maxCapOnlyCards", "missing field"},
      {"/Extra", 1, "/Extra", "unknown field"},
      {"/card/size", json::array({149, 200}), "/card/size", "a card must be at least 150 by 150"},
      {"/card/size", json::array({200, 201}), "/card/size", "a card must fit the row"},
      {"/card/rowTop", 1800, "/card/rowTop", "must lie between 0 and 1720"},
      {"/card/face", "teal", "/card/face", "expected a colour"},
      {"/card/iconSize", 0, "/card/iconSize", "must lie above 0"},
      {"/card/glow", 1, "/card/glow", "unknown field"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "production.json";
  for (const Case& c : cases) {
    // The value is part of the trace because some paths occur twice, such as /SpawnDelay with 0
    // and with 11.
    SCOPED_TRACE(std::string(c.at) + " = " + (c.value ? c.value->dump() : "(left out)"));
    const json doc = kelvora_test::WithField(Shipped(), c.at, c.value);
    kelvora_test::ExpectContentFault(
        file, doc.dump(), [&] { LoadProductionContent(file); }, c.path, c.problem);
  }
  // Without taps releasing formations the queue runs, and takes auto-allotted drones.
  json queued = Shipped();
  // Both fields must change: autoSpawnUnits alone is the first fault case above.
  queued["burstSpawn"] = false;
  queued["autoSpawnUnits"] = true;
  kelvora_test::WriteBytes(file, queued.dump());
  EXPECT_TRUE(LoadProductionContent(file).settings.autoSpawnUnits);
}

}  // namespace
