/*
 * Checks the menu's waiting times: the values shipped in menu.json, then the refusal of spoiled
 * documents with the path and problem expected for them. The faults start from a small document
 * written in the test, so changing the shipped times affects only the first test.
 */
#include "game/content/MenuContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Content::LoadMenuContent;

TEST(MenuContent, ShippedMatchingWaitsOneAndAHalfToThreeSeconds) {
  const Kelvora::Content::MenuContent menu = LoadMenuContent(engine::ContentRoot() / "menu.json");
  EXPECT_FLOAT_EQ(menu.BotMatchingTime.x, 1.5f);
  EXPECT_FLOAT_EQ(menu.BotMatchingTime.y, 3.0f);
  EXPECT_FLOAT_EQ(menu.OpponentRevealSeconds, 0.6f);
}

TEST(MenuContent, FaultsNameTheFileAndTheField) {
  const nlohmann::json good =
      nlohmann::json::parse(R"({"BotMatchingTime": [2, 2], "OpponentRevealSeconds": 0.5})");
  struct Case {
    const char* at;
    // No value means the field is left out, which is what the "missing field" case relies on.
    std::optional<nlohmann::json> value;
    const char* path;
    const char* problem;
  };
  // Changing one end keeps the pair in order, [-1, 2] and [2, 61], so only the range check can
  // object. The fault is reported on the pair, not on the element that was changed.
  const Case cases[] = {
      {"/BotMatchingTime", std::nullopt, "/BotMatchingTime", "missing field"},
      {"/BotMatchingTime", nlohmann::json::array({3, 2}), "/BotMatchingTime", "the shortest wait 3 is above"},
      {"/BotMatchingTime/0", -1, "/BotMatchingTime", "must lie between 0 and 60 seconds"},
      {"/BotMatchingTime/1", 61, "/BotMatchingTime", "must lie between 0 and 60 seconds"},
      {"/BotMatchingTime", nlohmann::json::array({2}), "/BotMatchingTime", "expected [x, y]"},
      {"/OpponentRevealSeconds", 2.5, "/OpponentRevealSeconds", "must lie between 0 and 2"},
      {"/RevealSeconds", 1, "/RevealSeconds", "unknown field"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "menu.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    kelvora_test::ExpectContentFault(
        file, kelvora_test::WithField(good, c.at, c.value).dump(), [&] { LoadMenuContent(file); }, c.path,
        c.problem);
  }
}

}  // namespace
