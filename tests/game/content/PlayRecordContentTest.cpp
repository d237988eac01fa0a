/*
 * Exercises play records in both directions and at three scales: one record read and written, a
 * catalogue that sorts records into collections, and a folder of a player's own records. The tests
 * lean on one golden file and one fixed set of rules, and derive their broken or renamed records
 * from that file. A single record or a catalogue is refused by throwing, whereas a bad file among
 * own records is logged and skipped. Changing the golden file or the rules therefore moves
 * expectations throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "game/content/PlayRecordContent.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Kelvora::Content::LoadOwnRecords;
using Kelvora::Content::LoadPlayRecord;
using Kelvora::Content::LoadPlayRecords;
using Kelvora::Content::PlayRecordRules;
using Kelvora::Content::WritePlayRecord;
using Kelvora::Drovane::PlayRecordSO;
using kelvora_test::ReadBytes;
using kelvora_test::TempDir;
using kelvora_test::WriteBytes;

// The path is built from the source file's own location, so the source tree must be reachable
// where the test runs.
const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden" / "play-record.json";

// The limits in the fault cases follow from these numbers: 6 rows allow Coords x from 0 to 5, 8
// columns allow y from 0 to 7, merge level 3 allows Level 1 to 3, and meta level 4 allows
// MetaLevel 0 to 4. Ids 6 and 99 are unknown because they are absent here.
PlayRecordRules Rules() {
  PlayRecordRules rules;
  rules.shapeIds = {1, 2, 3, 4, 5, 20};
  rules.droneIds = {1, 2};
  rules.MaxShapeMergeLevel = 3;
  rules.MaxMetaLevel = 4;
  rules.gridRows = 6;
  rules.gridColumns = 8;
  // The golden record has two build and two battle rounds, just enough for this match length; with
  // one fewer it draws a warning.
  rules.MaxBattleRounds = 2;
  return rules;
}

// Parsed anew on each call, so a caller can alter its copy without touching another's.
nlohmann::json Golden() {
  return engine::LoadJsonFile(kGolden);
}

TEST(PlayRecordContent, TheGoldenRecordReadsAsAuthoredAndWritesBackByteForByte) {
  const PlayRecordSO record = LoadPlayRecord(kGolden, Rules());
  EXPECT_EQ(record.RecordName, "Record_20261224T193300Z");
  EXPECT_EQ(record.RecordCreationTime, "2026-12-24T19:33:00Z");
  EXPECT_EQ(record.RecordID, 1834912771);
  EXPECT_EQ(record.playerShapesUsed, (std::vector<int>{1, 2, 3, 4, 20}));
  // The size checks are ASSERTs because the lines after them index into the vectors, which would
  // be undefined behaviour on a shorter one.
  ASSERT_EQ(record.BuildRoundDatas.size(), 2u);
  ASSERT_EQ(record.BuildRoundDatas[0].ShapeChanges.size(), 2u);
  const Kelvora::Drovane::ShapeChangeData& merge = record.BuildRoundDatas[0].ShapeChanges[1];
  EXPECT_EQ(merge.ShapeID, 2);
  EXPECT_EQ(merge.ChangeType, Kelvora::ShapeChangeType::UPGRADED);
  EXPECT_EQ(merge.LocalPosition, (Kelvora::Drovane::RecordPosition{-0.5f, 0.5f, 0.0f}));
  // x is the row, y the column.
  EXPECT_EQ(merge.Coords, (Kelvora::Drovane::RecordCoords{2, 3}));
  EXPECT_EQ(merge.Level, 2);
  EXPECT_EQ(merge.Timestamp, 6.1f);
  ASSERT_EQ(record.BuildRoundDatas[1].ShapeSnapShots.size(), 1u);
  EXPECT_EQ(record.BuildRoundDatas[1].ShapeSnapShots[0].ShapeDatas.at(0).localPositionY, 1.25f);
  ASSERT_EQ(record.BattleRoundDatas.size(), 2u);
  EXPECT_EQ(record.BattleRoundDatas[1].SpawnData.at(0), (Kelvora::Drovane::UnitSpawnData{1, 6, 2, 10.0f}));

  // Comparing bytes also fixes what a comparison of values would miss: field order, indentation
  // and the way numbers are printed.
  EXPECT_EQ(WritePlayRecord(record), ReadBytes(kGolden));
}

TEST(PlayRecordContent, AWrittenRecordReadsBackEqualThroughItsFile) {
  PlayRecordSO record;
  record.RecordName = "Record_20270101T000000Z-auto-steady-s3";
  record.RecordCreationTime = "2027-01-01T00:00:00Z";
  record.RecordID = 7;
  record.playerShapesUsed = {20, 1};
  // Three rounds are more than the two of Rules(), and a longer record is still accepted. Only the
  // last build round is filled, so empty rounds have to survive the trip too. Its change sits on
  // the upper limits: the last row 5 and column 7, Level 3 and MetaLevel 4.
  record.BuildRoundDatas.resize(3);
  // Values without a short decimal form, and one that a double would print long.
  record.BuildRoundDatas[2].ShapeChanges.push_back(
      {5, Kelvora::ShapeChangeType::REMOVED, {0.1f, -1.0f / 3.0f, 1e-7f}, {5, 7}, 3, 4, 123456.789f});
  record.BattleRoundDatas.resize(3);
  record.BattleRoundDatas[0].SpawnData.push_back({2, 1, 0, 0.0f});
  TempDir folder;
  // Neither "deep" nor "records" has been created, so saving has to make the parent folders.
  const fs::path file = folder.path() / "deep" / "records" / "r.json";
  Kelvora::Content::SavePlayRecord(file, record);
  EXPECT_EQ(LoadPlayRecord(file, Rules()), record);
  const std::string text = ReadBytes(file);
  // Near 123456 neighbouring floats lie 0.0078125 apart, so 123456.79 is enough to get the same
  // float back. Printed as a double it would be 123456.7890625.
  EXPECT_NE(text.find("\"Timestamp\": 123456.79"), std::string::npos) << text;
  // The comma belongs to the check: it proves that the number ends after 0.1 instead of running on
  // as 0.10000000149011612, the double value of that float.
  EXPECT_NE(text.find("\"x\": 0.1,"), std::string::npos) << text;
  // A whole number keeps its decimal point.
  EXPECT_NE(text.find("\"TimeStamp\": 0.0"), std::string::npos) << text;
}

TEST(PlayRecordContent, EveryFaultOfARecordNamesTheFileAndTheField) {
  struct Case {
    std::string at;
    std::optional<nlohmann::json> value;
    std::string path;
    std::string problem;
  };
  const std::string change = "/BuildRoundDatas/0/ShapeChanges/0";
  const std::string spawn = "/BattleRoundDatas/1/SpawnData/0";
  // Most cases are reported where the change was made. The exception is the first Timestamp set to
  // 7.0: it is valid alone but later than the 6.1 of the next change, so the fault falls on entry
  // 1. 1e39 is a valid double that exceeds the largest float, about 3.4e38.
  const std::vector<Case> cases = {
      {change + "/ShapeID", 99, change + "/ShapeID", "unknown shape id 99"},
      {"/playerShapesUsed/1", 6, "/playerShapesUsed/1", "unknown shape id 6"},
      {spawn + "/DroneID", 9, spawn + "/DroneID", "unknown drone id 9"},
      {change + "/ChangeType", 3, change + "/ChangeType", "must lie between 0 and 2"},
      {change + "/Level", 0, change + "/Level", "must lie between 1 and 3"},
      {change + "/MetaLevel", 5, change + "/MetaLevel", "must lie between 0 and 4"},
      {change + "/Timestamp", -0.5, change + "/Timestamp", "must not be negative"},
      {change + "/Timestamp", 7.0, "/BuildRoundDatas/0/ShapeChanges/1/Timestamp", "must not come before"},
      {change + "/Timestamp", 1e39, change + "/Timestamp", "number out of range"},
      {spawn + "/TimeStamp", -1.0, spawn + "/TimeStamp", "must not be negative"},
      {change + "/Coords/x", 6, change + "/Coords/x", "must lie between 0 and 5"},
      {change + "/Coords/y", -1, change + "/Coords/y", "must lie between 0 and 7"},
      {spawn + "/UnitCount", 0, spawn + "/UnitCount", "must be at least 1"},
      {spawn + "/UnitLevel", -1, spawn + "/UnitLevel", "must be at least 0"},
      {"/Comment", "x", "/Comment", "unknown field"},
      {change + "/LocalPosition/w", 0, change + "/LocalPosition/w", "unknown field"},
      {change + "/LocalPosition", nlohmann::json::array({0, 0, 0}), change + "/LocalPosition",
       "expected an object"},
      {"/RecordID", "1", "/RecordID", "expected a whole number"},
      {change + "/Timestamp", std::nullopt, change + "/Timestamp", "missing field"},
      {"/BattleRoundDatas", nlohmann::json::object(), "/BattleRoundDatas", "expected an array"},
  };
  TempDir folder;
  const fs::path file = folder.path() / "bad.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    kelvora_test::ExpectContentFault(
        file, kelvora_test::WithField(Golden(), c.at, c.value).dump(2),
        [&] { LoadPlayRecord(file, Rules()); }, c.path, c.problem);
  }
  // JSON has no NaN, so a writer that let one through made a file that does not parse.
  std::string text = Golden().dump(2);
  // Swaps the first 6.1 for a bare NaN in the text, since a JSON value could not carry it through
  // dump. The parse fails before a field is reached, hence the empty path. If the golden file no
  // longer held 6.1, replace would throw std::out_of_range.
  text.replace(text.find("6.1"), 3, "NaN");
  kelvora_test::ExpectContentFault(
      file, text, [&] { LoadPlayRecord(file, Rules()); }, "", "not valid JSON");
}

// A content folder with the catalogue `catalogue` and the golden record under each of `stems`,
// the i-th with RecordID i + 1.
class RecordCatalogue : public ::testing::Test {
 protected:
  // The stems need not match the names in the catalogue, which lets a test leave a record out or
  // add its own file afterwards. Files from an earlier call stay in the folder, as only those with
  // the same name are overwritten.
  void Write(const nlohmann::json& catalogue, const std::vector<std::string>& stems) {
    WriteBytes(root.path() / "playrecords.json", catalogue.dump(2));
    fs::create_directories(root.path() / "records");
    int id = 1;
    for (const std::string& stem : stems) {
      nlohmann::json record = Golden();
      record["RecordName"] = stem;
      // Ids count up from 1 because records sharing an id are refused, and plain copies of the
      // golden record would all share one.
      record["RecordID"] = id++;
      WriteBytes(root.path() / "records" / (stem + ".json"), record.dump(2));
    }
  }
  fs::path Catalogue() const { return root.path() / "playrecords.json"; }

  TempDir root;
};

TEST_F(RecordCatalogue, ARecordInTwoListsIsOneObjectAndEmptyCollectionsAreWarnedOf) {
  // In these braces a list of pairs that begin with a string becomes a JSON object, while {"own"}
  // becomes an array of one. "both" is named in two collections and "easy-01" in one collection
  // and as the debug record.
  Write({{"DebugPlayerRecord", "easy-01"},
         {"PlayRecords", {"own"}},
         {"EasyCollection", {"easy-01", "both"}},
         {"MediumCollection", {"both"}},
         {"HardCollection", nlohmann::json::array()}},
        {"easy-01", "both", "own"});
  engine::LogCapture log;
  const auto records = LoadPlayRecords(root.path(), Rules());
  ASSERT_EQ(records->EasyCollection.size(), 2u);
  ASSERT_EQ(records->MediumCollection.size(), 1u);
  // Compares addresses, not contents: two separately loaded copies would be equal in value and
  // still fail.
  EXPECT_EQ(records->EasyCollection[1].get(), records->MediumCollection[0].get());
  EXPECT_EQ(records->DebugPlayerRecord.get(), records->EasyCollection[0].get());
  EXPECT_EQ(records->EasyCollection[1]->RecordName, "both");
  ASSERT_EQ(records->PlayRecords.size(), 1u);
  EXPECT_TRUE(records->HardCollection.empty());
  // Exactly one warning also shows that the golden copies, with two rounds of each kind, do not
  // count as too short.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Play records: HardCollection of " + Catalogue().string() + " is empty"));
}

TEST_F(RecordCatalogue, ARecordShorterThanAMatchLoadsWithAWarningNamingIt) {
  nlohmann::json shortRecord = Golden();
  // Removes the second battle round, leaving 2 build rounds and 1 battle round.
  shortRecord["BattleRoundDatas"].erase(1);
  // No stems are given, so this writes only the catalogue and makes the folder; short.json must
  // follow before loading. The catalogue also shows that DebugPlayerRecord and PlayRecords may be
  // left out.
  Write({{"EasyCollection", {"short"}}, {"MediumCollection", {"short"}}, {"HardCollection", {"short"}}}, {});
  WriteBytes(root.path() / "records" / "short.json", shortRecord.dump());
  engine::LogCapture log;
  // The short record stays in its collection, as the shortage is only warned of. The warning gives
  // both RecordName and file path, which differ here because the name is still the golden one.
  EXPECT_EQ(LoadPlayRecords(root.path(), Rules())->HardCollection.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Play record Record_20261224T193300Z (" +
                               (root.path() / "records" / "short.json").string() +
                               ") holds 2 build and 1 battle rounds, fewer than the 2 of a match"));
}

TEST_F(RecordCatalogue, BadNamesMissingFilesAndSharedIdsAreRefused) {
  struct Case {
    nlohmann::json easy;
    std::string file;  // under the root
    std::string path;
    std::string problem;
  };
  // The 65 letters fail on length alone, since the same letter is a valid name on its own. In the
  // last case "a" was written with id 1, and the twin, read after it, takes the blame.
  const std::vector<Case> cases = {
      {{"a", "../a"}, "playrecords.json", "/EasyCollection/1", "\"../a\" is not a record name"},
      {{"a/b"}, "playrecords.json", "/EasyCollection/0", "\"a/b\" is not a record name"},
      {{std::string(65, 'a')}, "playrecords.json", "/EasyCollection/0", "\"aaa"},
      {{"a", "gone"}, "playrecords.json", "/EasyCollection/1", "no record file"},
      {{"a", 3}, "playrecords.json", "/EasyCollection/1", "expected a string"},
      {{"a", "twin"}, "records/twin.json", "/RecordID", "the id 1 is also the id of record a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.problem);
    Write({{"EasyCollection", c.easy}, {"MediumCollection", {"a"}}, {"HardCollection", {"a"}}}, {"a"});
    nlohmann::json twin = Golden();
    twin["RecordID"] = 1;
    // The twin is written for all cases but matters only where the catalogue names it.
    WriteBytes(root.path() / "records" / "twin.json", twin.dump());
    // Caught by hand because the fault may lie in the catalogue or in a record file, so the
    // reported file is compared as well.
    try {
      LoadPlayRecords(root.path(), Rules());
      // ADD_FAILURE does not throw, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.file(), (root.path() / c.file).string());
      EXPECT_EQ(e.path(), c.path);
      EXPECT_TRUE(e.problem().starts_with(c.problem)) << e.problem();
    }
  }
}

TEST(PlayRecordContent, OwnRecordsLoadInNameOrderSkippingABadFileWithAnError) {
  TempDir folder;
  const std::string good = ReadBytes(kGolden);
  nlohmann::json second = Golden();
  second["RecordName"] = "second";
  // Written out of order, b before a, so the result shows sorting by file name and not by
  // creation. a2.json breaks off in mid-object and should cost one error, and notes.txt is passed
  // over without one.
  WriteBytes(folder.path() / "b.json", second.dump());
  WriteBytes(folder.path() / "a.json", good);
  WriteBytes(folder.path() / "a2.json", "{\"RecordName\": ");
  WriteBytes(folder.path() / "notes.txt", "not a record");
  engine::LogCapture log;
  const std::vector<PlayRecordSO> records = LoadOwnRecords(folder.path(), Rules());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].RecordName, "Record_20261224T193300Z");
  EXPECT_EQ(records[1].RecordName, "second");
  ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_NE(log.Entries().back().text.find((folder.path() / "a2.json").string()), std::string::npos);

  // A folder that does not exist yields an empty list instead of an exception.
  EXPECT_TRUE(LoadOwnRecords(folder.path() / "none", Rules()).empty());
}

}  // namespace
