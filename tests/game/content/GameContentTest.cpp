/*
 * Loads the whole content directory, first as shipped and then as a copy with a fault put in, and
 * checks what the load is refused with. The fixture owns the copy; a test edits it, calls Refusal
 * or ExpectFault, and puts the good file back if another load is to follow. Two kinds of fault
 * pass through here: those found while one file is read, and undefined ids, which are gathered
 * over the files and thrown together as ReferenceErrors. Both can be caught as ContentError.
 */
#include "game/content/GameContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "game/build/ShapesDBSO.h"
#include "game/content/ConfigLoader.h"
#include "game/content/ContentReferences.h"
#include "tests/support/ContentCopy.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ContentError;
using Kelvora::Content::GameContent;
using Kelvora::Content::LoadGameContent;
using Kelvora::Content::ReferenceErrors;

// The test framework builds a new fixture for each test, so edits to the copy do not reach other
// tests. Within one test they stay until the file is written back.
class GameContentTest : public ::testing::Test {
 protected:
  // A broken config.json may have replaced the layer table; the other tests expect the shipped one.
  ~GameContentTest() override {
    // Done in the destructor because that also runs when a fatal assertion has ended the test body
    // early.
    Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
  }

  // Loads the copy and returns the fault it is refused with.
  ContentError Refusal() {
    try {
      LoadGameContent(copy.path());
    } catch (const ContentError& error) {
      // Returns a copy of the ContentError part only. For a ReferenceErrors that keeps the file
      // and path of its first fault and drops the list.
      return error;
    }
    ADD_FAILURE() << "accepted";
    // A fatal FAIL would need a function returning void, so the failure is recorded above and an
    // empty error is returned, which then fails the caller's comparisons too.
    return ContentError("", "", "");
  }

  void ExpectFault(const std::string& file, const std::string& path, const std::string& problem) {
    const ContentError error = Refusal();
    EXPECT_EQ(error.file(), copy.File(file).string());
    EXPECT_EQ(error.path(), path);
    // Only the beginning is compared, so a case may leave out the end of a long message.
    EXPECT_TRUE(error.problem().starts_with(problem)) << error.what();
    const std::string message = error.what();
    EXPECT_NE(message.find(file), std::string::npos) << message;
    // For a file without JSON paths the expected path is empty. An empty text is found in any
    // string, so this line then passes and the comparison of path above does the work.
    EXPECT_NE(message.find(path), std::string::npos) << message;
  }

  kelvora_test::TestWorld test;
  kelvora_test::ContentCopy copy;
};

TEST_F(GameContentTest, ShippedContentLoadsWithEveryIdItUsesDefined) {
  const GameContent content = LoadGameContent(engine::ContentRoot());
  // Fatal, as the following lines read through this pointer.
  ASSERT_NE(content.scenes, nullptr);
  EXPECT_EQ(content.scenes->ships.player.rows, 6);
  EXPECT_EQ(content.scenes->ships.enemy.columns, 8);
  EXPECT_FLOAT_EQ(content.scenes->match.buildPhaseDuration, 30.0f);
  EXPECT_EQ(content.scenes->match.PlayerName, "You");
  ASSERT_NE(content.catalogues.ShapesDB, nullptr);
  ASSERT_NE(content.catalogues.TalentsDB, nullptr);
  ASSERT_NE(content.catalogues.ProgressionDB, nullptr);
  ASSERT_NE(content.catalogues.DronesDB, nullptr);
  ASSERT_NE(content.scenes->enemyWaves, nullptr);
  EXPECT_EQ(content.scenes->enemyWaves->GetWaveCount(), 4);
  // The wave file names drones by id, and here they are pointers. A null entry would mean an id
  // that was never tied to a template.
  for (const auto* drone : content.scenes->enemyWaves->drones) EXPECT_NE(drone, nullptr);
  EXPECT_EQ(content.currencies.Currencies.size(), 3u);
  EXPECT_EQ(content.settings.ShapesCount, 3);
  EXPECT_TRUE(content.scenes->production.settings.burstSpawn);
  EXPECT_FALSE(content.scenes->production.settings.autoSpawnUnits);
}

// One fault in one file of a copy of the content; every file is read, so each one is refused.
TEST_F(GameContentTest, AFaultInAnyFileIsNamedWithItsFileAndPath) {
  struct Case {
    const char* file;
    const char* pointer;
    nlohmann::json value;
    const char* path;
    const char* problem;
  };
  // The path is that of the value at fault, which is not always the one edited. Setting the first
  // waiting time to 5 breaks the order of the pair, so the whole array is named, and the same goes
  // for the HARD modifiers 3 and 2. The loop index 4 fails because four waves have the indices 0
  // to 3.
  const Case cases[] = {
      // Both were once read only when a match began.
      {"match.json", "/buildPhaseDuration", 1, "/buildPhaseDuration", "must be at least 5 seconds"},
      {"ships.json", "/player/grid/rows", 17, "/player/grid/rows", "must be at most 16"},
      {"config.json", "/GridCellLayer/0", "Nowhere", "/GridCellLayer/0", "no layer is called \"Nowhere\""},
      {"currencies.json", "/currencies/1/icon", "die", "/currencies/1/icon", "no sprite is called \"die\""},
      {"talents.json", "/talents/2/DisplayIcon", "glyph_armour", "/talents/2/DisplayIcon",
       "no sprite is called \"glyph_armour\""},
      {"shapes.json", "/shapes/3/glyph", "glyph_nope", "/shapes/3/glyph",
       "no sprite is called \"glyph_nope\""},
      {"progression.json", "/RoundHpMultiplier/calcType", "Cubic", "/RoundHpMultiplier/calcType",
       "expected \"Linear\" or \"Exponential\""},
      {"sprites.json", "/pixelsPerUnit", -1, "/pixelsPerUnit", "must be above 0"},
      {"drones.json", "/drones/1/maxHP/calcType", "Cubic", "/drones/1/maxHP/calcType",
       "expected \"Linear\" or \"Exponential\""},
      {"drones.json", "/drones/2/shooter/carrier", "plasma", "/drones/2/shooter/carrier",
       "no missile is called \"plasma\""},
      {"waves.json", "/LoopWavesFrom", 4, "/LoopWavesFrom", "must be the index of a wave, 0 to 3"},
      {"waves.json", "/drones/2", 99, "/drones/2", "no drone has the id 99"},
      // The unit bay second in the catalogue.
      {"shapes.json", "/shapes/1/module/droneId", 99, "/shapes/1/module/droneId", "no drone has the id 99"},
      {"production.json", "/SpawnDelay", 0, "/SpawnDelay", "must lie above 0"},
      {"progression.json", "/ProgressionDatas/HARD", nlohmann::json::array({3, 2}), "/ProgressionDatas/HARD",
       "the lowest modifier 3 is above the highest 2"},
      {"menu.json", "/BotMatchingTime/0", 5, "/BotMatchingTime",
       "the shortest wait 5 is above the longest 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + c.pointer);
    // Keeps the original bytes so that they can be restored after the check. A fault left behind
    // could be reported in place of the next one.
    const std::string good = kelvora_test::ReadBytes(copy.File(c.file));
    copy.Set(c.file, c.pointer, c.value);
    ExpectFault(c.file, c.path, c.problem);
    kelvora_test::WriteBytes(copy.File(c.file), good);
  }
}

// A barrage launcher fires a missile of the weapon catalogue: an id of no carrier, or of a carrier
// of another kind, is refused where the shape names it.
TEST_F(GameContentTest, ABarragesMissileMustBeAMissileOfTheWeaponCatalogue) {
  const nlohmann::json shapes = copy.Json("shapes.json");
  std::string pointer;
  // Stops at the first barrage launcher, so the test does not depend on its position in the
  // catalogue.
  for (std::size_t i = 0; i < shapes["shapes"].size() && pointer.empty(); ++i) {
    if (shapes["shapes"][i]["module"]["kind"] == "Barrage")
      pointer = "/shapes/" + std::to_string(i) + "/module/missile";
  }
  ASSERT_FALSE(pointer.empty()) << "the shipped catalogue has a barrage launcher";
  const std::string good = kelvora_test::ReadBytes(copy.File("shapes.json"));
  // The first id is no carrier at all, the second a carrier that is not a missile. Both give the
  // same message, since only missiles are searched.
  for (const char* id : {"plasma", "pellet"}) {
    SCOPED_TRACE(id);
    copy.Set("shapes.json", pointer, id);
    ExpectFault("shapes.json", pointer, std::string("no missile is called \"") + id + "\"");
  }
  kelvora_test::WriteBytes(copy.File("shapes.json"), good);
  // Loads the restored copy to show that the refusals came from the changed id and not from damage
  // left in the copy.
  EXPECT_NO_THROW(LoadGameContent(copy.path()));
}

TEST_F(GameContentTest, ABadOpponentNameListIsRefused) {
  struct Case {
    std::string text;
    const char* problem;
  };
  // Blank lines do not count as names, whichever line ending they use. The long name is reported
  // with its number in the list, 2, and its text cut short.
  const Case cases[] = {
      {"", "no names"},
      {"  \n\r\n\t\n", "no names"},
      {"Vexa\n" + std::string(65, 'x') + "\n",
       "name 2 (\"xxxxxxxxxxxxxxxx...\") has 65 characters, more than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kelvora_test::WriteBytes(copy.File("fakenames.txt"), c.text);
    ExpectFault("fakenames.txt", "", c.problem);
  }
  // Characters, not bytes: 64 of two bytes each are within the limit.
  std::string wide;
  // One accented letter takes two bytes in UTF-8, so this name has 64 characters but 128 bytes. A
  // limit counted in bytes would refuse it.
  for (int i = 0; i < 64; ++i) wide += "\xC3\xA9";
  kelvora_test::WriteBytes(copy.File("fakenames.txt"), wide + "\n");
  EXPECT_NO_THROW(LoadGameContent(copy.path()));

  // Comes last in the test, because nothing puts the file back afterwards.
  std::filesystem::remove(copy.File("fakenames.txt"));
  ExpectFault("fakenames.txt", "", "file not found");
}

// The icon's file is read before the atlas, and it is still checked against it.
TEST_F(GameContentTest, ASpriteRenamedInTheAtlasIsReportedWhereItIsUsed) {
  nlohmann::json sprites = copy.Json("sprites.json");
  // Renaming keeps the atlas itself valid, so the only thing that breaks is the currency that
  // still asks for the old name.
  for (nlohmann::json& sprite : sprites["sprites"]) {
    if (sprite["name"] == "coin") sprite["name"] = "coin_old";
  }
  copy.Write("sprites.json", sprites);
  ExpectFault("currencies.json", "/currencies/0/icon", "no sprite is called \"coin\"");
}

TEST_F(GameContentTest, EveryUndefinedIdIsReportedAtOnce) {
  // Four bad uses over three files. Two are in config.json, where the second edit sets an array of
  // two layer names and only the last, at index 1, is unknown.
  copy.Set("config.json", "/GridCellLayer/0", "Nowhere");
  copy.Set("config.json", "/ShapeLayer", {"Shape", "Shapes"});
  copy.Set("currencies.json", "/currencies/2/icon", "diamond");
  copy.Set("talents.json", "/talents/0/DisplayIcon", "glyph_hull");
  try {
    LoadGameContent(copy.path());
    FAIL() << "accepted";
  } catch (const ReferenceErrors& errors) {
    struct Expected {
      const char* file;
      const char* path;
      const char* problem;
    };
    const std::vector<Expected> expected = {
        {"config.json", "/GridCellLayer/0", "no layer is called \"Nowhere\""},
        {"config.json", "/ShapeLayer/1", "no layer is called \"Shapes\""},
        {"currencies.json", "/currencies/2/icon", "no sprite is called \"diamond\""},
        {"talents.json", "/talents/0/DisplayIcon", "no sprite is called \"glyph_hull\""},
    };
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(errors.faults().size(), expected.size()) << errors.what();
    const std::string message = errors.what();
    // With more than one fault the message opens with their number, and the text of each fault has
    // to appear in it as well.
    EXPECT_TRUE(message.starts_with("4 references to ids that are not defined:")) << message;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const ContentError& fault = errors.faults()[i];
      EXPECT_EQ(fault.file(), copy.File(expected[i].file).string());
      EXPECT_EQ(fault.path(), expected[i].path);
      EXPECT_EQ(fault.problem(), expected[i].problem);
      EXPECT_NE(message.find(fault.what()), std::string::npos) << message;
    }
    // Caught as any other content fault, it names the first.
    EXPECT_EQ(errors.file(), copy.File("config.json").string());
    EXPECT_EQ(errors.path(), "/GridCellLayer/0");
  }
}

}  // namespace
