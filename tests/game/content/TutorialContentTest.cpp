/*
 * Loads the shipped tutorial and then derives damaged versions from it, one changed field per
 * case, to see the fault reported at the expected place. Because the shipped file is the starting
 * point, the rows depend on its contents, such as MODULE_MERGING standing second.
 */
#include "game/content/TutorialContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Content::LoadTutorialContent;

TEST(TutorialContent, ShipsFiveScreensThatFitTheOverlay) {
  const Kelvora::Content::TutorialContent tutorial =
      LoadTutorialContent(engine::ContentRoot() / "tutorial.json");
  ASSERT_EQ(tutorial.Screens.size(), 5u);
  EXPECT_EQ(tutorial.Screens[0].Title, "PLACE MODULES");
}

TEST(TutorialContent, FaultsNameTheFileAndTheField) {
  const nlohmann::json good = engine::LoadJsonFile(engine::ContentRoot() / "tutorial.json");
  struct Case {
    const char* at;
    std::optional<nlohmann::json> value;
    const char* path;
    const char* problem;
  };
  // Index 5 is one past the last of the five screens, so the first row adds a sixth. The 35
  // letters are one over the limit of 34, and a single line is one under the minimum of two.
  const Case cases[] = {
      {"/Screens/5", good["Screens"][0], "/Screens", "must list 5 screens, found 6"},
      {"/Screens/1/Screen", "UNIT_SPAWN", "/Screens/1/Screen", "must be MODULE_MERGING"},
      {"/Screens/0/Title", "", "/Screens/0/Title", "must not be empty"},
      {"/Screens/2/Lines/0", std::string(35, 'x'), "/Screens/2/Lines/0",
       "must be at most 34 characters long"},
      {"/Screens/3/Lines", nlohmann::json::array({"one"}), "/Screens/3/Lines",
       "must hold 2 to 4 lines, found 1"},
      {"/Screens/0/Picture", "coin", "/Screens/0/Picture", "unknown field"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "tutorial.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    kelvora_test::ExpectContentFault(
        file, kelvora_test::WithField(good, c.at, c.value).dump(), [&] { LoadTutorialContent(file); }, c.path,
        c.problem);
  }
}

}  // namespace
