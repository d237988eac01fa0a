/*
 * Loads match settings from JSON and checks them from two sides: the shipped match.json must yield
 * the durations, texts and reward order expected here, and copies of it with one field spoiled
 * must be refused. The spoiled copies go through a temporary match.json, so the content folder is
 * only read. Because the copies start from the shipped document, an edit to that file reaches both
 * tests.
 */
#include "game/content/MatchContent.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "game/match/GameplayManager.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Content::LoadMatchSettings;

TEST(MatchContent, ShippedSettingsReachTheMatchController) {
  kelvora_test::TestWorld test;
  auto& controller = test.CreateObject("Match").AddComponent<GameplayManager>();
  controller.settings = LoadMatchSettings(engine::ContentRoot() / "match.json");
  const MatchSettings& match = controller.settings;
  EXPECT_FLOAT_EQ(match.buildPhaseDuration, 30.0f);
  EXPECT_FLOAT_EQ(match.battlePhaseDuration, 90.0f);
  EXPECT_EQ(match.LevelFormat, "level {0}");
  EXPECT_EQ(match.VictoryText, "Victory");
  // Rounds pay more as the match goes on, and a win more than a draw more than a loss.
  for (int round = 1; round <= 3; ++round) {
    const float win = match.Reward_WinBattle.GetValueByLevel(round, true);
    const float draw = match.Reward_DrawBattle.GetValueByLevel(round, true);
    const float loss = match.Reward_LooseBattle.GetValueByLevel(round, true);
    EXPECT_GT(win, draw);
    EXPECT_GT(draw, loss);
    EXPECT_GT(loss, 0.0f);
  }
  EXPECT_LT(match.Reward_WinBattle.GetValueByLevel(1, true), match.Reward_WinBattle.GetValueByLevel(2, true));
}

TEST(MatchContent, FaultsNameTheFileAndTheField) {
  // Starting from a complete document leaves the one changed field as the cause of the fault.
  const nlohmann::json shipped =
      nlohmann::json::parse(kelvora_test::ReadBytes(engine::ContentRoot() / "match.json"));
  // The path can lie deeper than the field: an empty object for Reward_WinBattle is reported at
  // its calcType.
  struct Case {
    const char* field;
    nlohmann::json value;  // null removes the field
    const char* path;
    const char* problem;
  };
  // The values pick out which check answers. 0.5 is more than 0 but under the minimum of 5, and
  // 1e30 still fits a float and meets the 600 limit, while 1e300 does not fit and is out of range.
  // For the printed length, "level " is 6 characters and the padding 99, which makes 105; seven
  // fields giving 70 means a level is measured at 10 characters.
  const Case cases[] = {
      {"buildPhaseDuration", nullptr, "/buildPhaseDuration", "missing field"},
      {"buildPhaseDuration", 0, "/buildPhaseDuration", "must be more than 0 seconds"},
      {"battlePhaseDuration", -5, "/battlePhaseDuration", "must be more than 0 seconds"},
      {"startDelay", -1, "/startDelay", "must be 0 or more seconds"},
      {"warningTime", "five", "/warningTime", "expected a number"},
      {"LevelFormat", "level {1}", "/LevelFormat", "cannot print a level"},
      {"startDelay", 601, "/startDelay", "must be at most 600 seconds"},
      {"battlePhaseDuration", 0.5, "/battlePhaseDuration", "must be at least 5 seconds"},
      {"buildPhaseDuration", 1e-30, "/buildPhaseDuration", "must be at least 5 seconds"},
      {"battlePhaseDuration", 1e30, "/battlePhaseDuration", "must be at most 600 seconds"},
      {"GameOverDelay", 18446744073709551615u, "/GameOverDelay", "must be at most 600 seconds"},
      {"buildPhaseDuration", 1e300, "/buildPhaseDuration", "number out of range"},
      // A width is bounded before anything is printed: this one would take a gigabyte.
      {"LevelFormat", "level {0:>1000000000}", "/LevelFormat", "a number in a replacement field has more"},
      {"LevelFormat", "level {0:{0}}", "/LevelFormat", "a replacement field cannot take its width"},
      {"LevelFormat", "level {0:>99}", "/LevelFormat", "prints 105 characters for a level"},
      {"LevelFormat", "{0}{0}{0}{0}{0}{0}{0}", "/LevelFormat", "prints 70 characters for a level"},
      {"VictoryText", 3, "/VictoryText", "expected a string"},
      {"Reward_WinBattle", nlohmann::json::object(), "/Reward_WinBattle/calcType", "missing field"},
      {"warningColor", "red", "/warningColor", "expected a colour"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "match.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    nlohmann::json broken = shipped;
    // Null is the marker for removal, so this table cannot express a field that is present with
    // the value null.
    if (c.value.is_null()) {
      broken.erase(c.field);
    } else {
      broken[c.field] = c.value;
    }
    kelvora_test::ExpectContentFault(
        file, broken.dump(), [&] { LoadMatchSettings(file); }, c.path, c.problem);
  }
}

}  // namespace
