/*
 * Checks the text form of a match replay in both directions: what WriteReplay puts out has to read
 * back bit for bit, and text that breaks the format has to be refused. SampleReplay supplies the
 * good replay, which is used as it stands, changed in a field before writing, or edited as JSON
 * after writing. A replay that cannot be written surfaces as std::invalid_argument, a text that
 * cannot be read as engine::ContentError with its file, path and problem. Literal steps, hashes
 * and scores expected here are the ones SampleReplay sets, so the two have to change together.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "game/replay/ReplayFile.h"
#include "tests/game/replay/ReplayFixture.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Kelvora::Replays::LoadReplay;
using Kelvora::Replays::MatchReplay;
using Kelvora::Replays::ReadReplay;
using Kelvora::Replays::ReplayInput;
using Kelvora::Replays::WriteReplay;
using kelvora_test::SampleReplay;

// A replay compares clocks and positions bit for bit, so equal is not enough.
void ExpectSameBits(float a, float b, const char* what) {
  // Comparing floats with == would let 0.0 pass for -0.0 and would fail a NaN against itself; the
  // integer patterns match exactly when the bits do.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b))
      << what << ": " << a << " " << b;
}
void ExpectSameBits(double a, double b, const char* what) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b))
      << what << ": " << a << " " << b;
}

TEST(ReplayFile, EveryFieldReadsBackBitForBitThroughAFile) {
  const MatchReplay written = SampleReplay();
  kelvora_test::TempDir folder;
  const fs::path file = folder.path() / "replay.json";
  // Going through a real file covers LoadReplay as well as the parser behind it.
  kelvora_test::WriteBytes(file, WriteReplay(written));
  const MatchReplay read = LoadReplay(file);

  EXPECT_EQ(read.build, written.build);
  EXPECT_EQ(read.contentHash, written.contentHash);
  EXPECT_EQ(read.recordedAt, written.recordedAt);
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.matchNumber, written.matchNumber);
  EXPECT_EQ(read.opponentName, written.opponentName);
  EXPECT_EQ(read.opponentTier, written.opponentTier);
  EXPECT_EQ(read.opponentLevelModifier, written.opponentLevelModifier);
  EXPECT_EQ(read.opponentRecord, written.opponentRecord);
  EXPECT_EQ(read.opponentNamed, written.opponentNamed);
  EXPECT_FALSE(read.opponentFromOwnRecords);
  // The record sits in the file as a nested object, yet it has to come back as the same string,
  // character for character, and not just as equal JSON.
  EXPECT_EQ(read.playerRecord, written.playerRecord) << "the text the save writes";
  EXPECT_EQ(read.clock.frame, written.clock.frame);
  ExpectSameBits(read.clock.time, written.clock.time, "time");
  ExpectSameBits(read.clock.unscaledTime, written.clock.unscaledTime, "unscaled time");
  ExpectSameBits(read.clock.wallClock, written.clock.wallClock, "wall clock");
  EXPECT_EQ(read.screenWidth, 1080);
  EXPECT_EQ(read.screenHeight, 1920);
  // An assertion that stops the test, because the loop indexes both lists with the same i.
  ASSERT_EQ(read.inputs.size(), written.inputs.size());
  for (std::size_t i = 0; i < read.inputs.size(); ++i) {
    const ReplayInput& a = read.inputs[i];
    const ReplayInput& b = written.inputs[i];
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.isKey, b.isKey);
    // An input is either a key or a touch, and isKey says which half counts. The sample's last
    // input is the key; the other three go on to the touch comparison.
    if (b.isKey) {
      EXPECT_EQ(a.key.phase, b.key.phase);
      EXPECT_EQ(a.key.key, b.key.key);
      continue;
    }
    EXPECT_EQ(a.touch.phase, b.touch.phase);
    EXPECT_EQ(a.touch.finger, b.touch.finger);
    EXPECT_EQ(a.touch.space, b.touch.space);
    // The sample's "up" touch puts the extremes through here: 1e-40, which is below the smallest
    // normal float, and the most negative finite float.
    ExpectSameBits(a.touch.position.x, b.touch.position.x, "x");
    ExpectSameBits(a.touch.position.y, b.touch.position.y, "y");
  }
  // Stops the test on a wrong count, since the next lines index both checkpoints.
  ASSERT_EQ(read.checkpoints.size(), 2u);
  EXPECT_EQ(read.checkpoints[1].step, 120);
  EXPECT_EQ(read.checkpoints[0].eventLogHash, written.checkpoints[0].eventLogHash);
  EXPECT_EQ(read.checkpoints[1].eventLogHash, written.checkpoints[1].eventLogHash);
  EXPECT_EQ(read.result, "Victory");
  EXPECT_EQ(read.playerScore, 2);
  EXPECT_EQ(read.enemyScore, 1);
  EXPECT_EQ(read.steps, 5400);
  EXPECT_EQ(read.finalEventLogHash, written.finalEventLogHash);

  // Also catches a field that is written but has no comparison of its own above: if it were lost
  // or altered in reading, the second text would differ.
  EXPECT_EQ(WriteReplay(read), WriteReplay(written)) << "written again the same";
}

TEST(ReplayFile, AChallengeCarriesTheRecordedGameItsOpponentReplayed) {
  MatchReplay replay = SampleReplay();
  // This flag decides whether the opponent's record text belongs in the file. Setting the text
  // alone would not make a challenge, and a challenge without the text is refused on reading.
  replay.opponentFromOwnRecords = true;
  // Has quotes, line breaks and a final newline, all of which must survive because the result is
  // compared as plain text.
  replay.opponentRecordText = "{\n  \"RecordName\": \"mine\"\n}\n";
  const MatchReplay read = ReadReplay(WriteReplay(replay), "challenge");
  EXPECT_TRUE(read.opponentFromOwnRecords);
  EXPECT_EQ(read.opponentRecordText, replay.opponentRecordText);
}

// The file is small and readable: one line an input or checkpoint, the record as the save's
// object, hashes in hex, the seed a number, floats in their short forms.
TEST(ReplayFile, TheTextKeepsInputsOneLineEachAndTheRecordAsAnObject) {
  const std::string text = WriteReplay(SampleReplay());
  // Pins the order of the leading fields and the two-space indent, not just their presence.
  EXPECT_TRUE(text.starts_with("{\n  \"format\": \"kelvora-replay\",\n  \"version\": 1,\n")) << text;
  // The newline at both ends of the pattern proves that the whole input stands on one line. The
  // key input below has no comma after it because it is the last of the list.
  EXPECT_NE(text.find("\n    [120, \"down\", 0, 270.5, 612.25, \"canvas\"],\n"), std::string::npos) << text;
  // 1.0f / 3.0f appears as 0.33333334, the short form that still gives the same float. Widened to
  // double first, it would have read 0.3333333432674408.
  EXPECT_NE(text.find("\n    [121, \"move\", 0, 0.1, 0.33333334, \"canvas\"],\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    [400, \"key-down\", \"KeypadPlus\"]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    [60, \"3f1c00000000000a\"],\n"), std::string::npos) << text;
  // This seed is 2^64 - 59. Passed through a double it would round to 2^64, so it has to be
  // written and read as an unsigned integer.
  EXPECT_NE(text.find("\"seed\": 18446744073709551557,"), std::string::npos);
  EXPECT_NE(text.find("\"eventLog\": \"0123456789abcdef\""), std::string::npos);

  const nlohmann::json document = nlohmann::json::parse(text);
  // Compared as parsed JSON, so the deeper indent the record gets inside the replay does not
  // matter.
  EXPECT_EQ(document["player"], nlohmann::json::parse(SampleReplay().playerRecord));
  // A whole value keeps its ".0", and 0.90000004f keeps the last digit that tells it from 0.9f.
  EXPECT_NE(text.find("\"TalentValues\": [\n      0.1,\n      1.0,\n      0.90000004\n    ]"),
            std::string::npos)
      << "the save's float forms";
  EXPECT_FALSE(document["opponent"].contains("recordText")) << "only for a challenge";
}

TEST(ReplayFile, WhatWouldNotReadBackIsNotWritten) {
  // Each entry spoils one thing in a good replay: a record that is empty or is an array instead of
  // an object, an outcome outside the known ones, a step of 3 after one of 121, numbers JSON has
  // no form for, and a time that is not a timestamp.
  const std::function<void(MatchReplay&)> faults[] = {
      [](MatchReplay& r) { r.playerRecord = ""; },
      [](MatchReplay& r) { r.playerRecord = "[1, 2]"; },
      [](MatchReplay& r) { r.result = "Draw"; },
      [](MatchReplay& r) { r.inputs[2].step = 3; },
      [](MatchReplay& r) { r.inputs[0].touch.position.x = std::numeric_limits<float>::infinity(); },
      [](MatchReplay& r) { r.clock.time = std::numeric_limits<double>::quiet_NaN(); },
      [](MatchReplay& r) { r.recordedAt = "yesterday"; },
  };
  for (const auto& fault : faults) {
    // A fresh sample for each fault, so that no earlier one can cause the throw.
    MatchReplay replay = SampleReplay();
    fault(replay);
    EXPECT_THROW(WriteReplay(replay), std::invalid_argument);
  }
}

// Edits one field of a good replay's JSON and reads the result.
std::string Edited(const std::function<void(nlohmann::ordered_json&)>& edit) {
  // ordered_json keeps the fields in the order they were written, where plain json would sort them
  // by name.
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(WriteReplay(SampleReplay()));
  edit(document);
  // dump(2) spreads each input over several lines, so the cases below also need a reader that does
  // not depend on line layout.
  return document.dump(2);
}

TEST(ReplayFile, BadFilesAreRefusedNamingTheFileTheFieldAndTheFault) {
  using Doc = nlohmann::ordered_json;
  // `path` is the JSON pointer the error must carry, compared whole; `problem` need only occur
  // within the message.
  struct Case {
    const char* name;
    std::string text;
    const char* path;
    const char* problem;
  };
  // The paths show how precise a refusal is: a wrong element is named by its index, as in
  // /inputs/3/0, but a touch with too few elements by the whole input. For the step out of order,
  // the fourth input goes from 400 to 100 while the third stays at 121, so both numbers appear in
  // the message. Text that does not parse has no field to name, hence the empty path. The two
  // recordText cases show that the field is required with ownRecord and unknown without it.
  const Case cases[] = {
      {"another version", Edited([](Doc& d) {
         // Two faults at once: the error must name the version, so the version is checked before
         // the inputs, whose shape may differ in another version.
         d["version"] = 2;
         d["inputs"] = "changed";
       }),
       "/version", "replay format version 2 is not supported (this build reads version 1)"},
      {"no version", Edited([](Doc& d) { d.erase("version"); }), "/version", "missing field"},
      {"another format", Edited([](Doc& d) { d["format"] = "kelvora-record"; }), "/format",
       "not a replay (a replay's \"format\" is \"kelvora-replay\")"},
      {"a recorded game", "{\"RecordName\": \"x\"}", "/format",
       "not a replay (a replay's \"format\" is \"kelvora-replay\")"},
      {"no JSON", "{\"format\": ", "", "not valid JSON"},
      {"unknown field", Edited([](Doc& d) { d["extra"] = 1; }), "/extra", "unknown field"},
      {"step below 0", Edited([](Doc& d) { d["inputs"][0][0] = -1; }), "/inputs/0/0", "must not be negative"},
      {"step out of order", Edited([](Doc& d) { d["inputs"][3][0] = 100; }), "/inputs/3/0",
       "must not come before the step ahead of it (121), found 100"},
      {"negative finger", Edited([](Doc& d) { d["inputs"][1][2] = -1; }), "/inputs/1/2",
       "must not be negative"},
      {"unknown phase", Edited([](Doc& d) { d["inputs"][1][1] = "hover"; }), "/inputs/1/1",
       "unknown input kind \"hover\""},
      {"unknown key", Edited([](Doc& d) { d["inputs"][3][2] = "Space"; }), "/inputs/3/2",
       "unknown key \"Space\""},
      {"unknown space", Edited([](Doc& d) { d["inputs"][0][5] = "world"; }), "/inputs/0/5",
       "unknown space \"world\""},
      {"position not a number", Edited([](Doc& d) { d["inputs"][0][3] = "1"; }), "/inputs/0/3",
       "expected a number"},
      {"position beyond a float", Edited([](Doc& d) { d["inputs"][0][4] = 1e300; }), "/inputs/0/4",
       "out of range"},
      {"short touch", Edited([](Doc& d) { d["inputs"][0].erase(5); }), "/inputs/0",
       "expected [step, \"down\", finger, x, y, space]"},
      {"short hash", Edited([](Doc& d) { d["checkpoints"][0][1] = "3f1c"; }), "/checkpoints/0/1",
       "16 lowercase hex digits"},
      {"upper-case hash", Edited([](Doc& d) { d["result"]["eventLog"] = "0123456789ABCDEF"; }),
       "/result/eventLog", "16 lowercase hex digits"},
      {"negative seed", Edited([](Doc& d) { d["seed"] = -5; }), "/seed", "expected a whole number"},
      {"unknown outcome", Edited([](Doc& d) { d["result"]["outcome"] = "Draw"; }), "/result/outcome",
       "unknown outcome \"Draw\""},
      {"not a record", Edited([](Doc& d) { d["player"]["TalentValues"] = "many"; }), "/player",
       "not a player record the save can read"},
      {"record text without a challenge", Edited([](Doc& d) { d["opponent"]["recordText"] = "{}"; }),
       "/opponent/recordText", "unknown field"},
      {"challenge without its record", Edited([](Doc& d) { d["opponent"]["ownRecord"] = true; }),
       "/opponent/recordText", "missing field"},
      {"tier", Edited([](Doc& d) { d["opponent"]["tier"] = 4; }), "/opponent/tier", ""},
      {"clock", Edited([](Doc& d) { d["clock"].erase("wallClock"); }), "/clock/wallClock", "missing field"},
  };
  for (const Case& c : cases) {
    try {
      // The text is passed in directly; the second argument is just the name that the error has to
      // repeat.
      ReadReplay(c.text, "replays/bad.json");
      // Reached when nothing was thrown. It records the failure and lets the remaining cases run.
      ADD_FAILURE() << c.name << ": read";
    } catch (const engine::ContentError& fault) {
      EXPECT_EQ(fault.file(), "replays/bad.json") << c.name;
      EXPECT_EQ(fault.path(), c.path) << c.name << ": " << fault.what();
      // An empty `problem` is found in any string, so the tier case checks the path but leaves the
      // wording open.
      EXPECT_NE(fault.problem().find(c.problem), std::string::npos) << c.name << ": " << fault.what();
    }
  }
}

TEST(ReplayFile, AMissingFileIsAContentErrorNamingIt) {
  kelvora_test::TempDir folder;
  // The folder is new and nothing is written to it, so the file cannot exist.
  const fs::path file = folder.path() / "gone.json";
  try {
    LoadReplay(file);
    FAIL() << "read";
  } catch (const engine::ContentError& fault) {
    // The error must carry the full path as it was passed, not just the file name.
    EXPECT_EQ(fault.file(), file.string());
    EXPECT_EQ(fault.problem(), "file not found");
  }
}

}  // namespace
