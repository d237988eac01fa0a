/*
 * Pins down the exact JSON text that ToJson writes for UserDataBlob and LocalDataBlob, and what
 * UserDataFromJson and LocalDataFromJson accept in return. Text comparisons fix key order, number
 * forms and spacing, and round trips show that reading loses nothing. The tolerance and refusal
 * tests take a valid record as an ordered_json tree, reorder, drop or replace keys, and pass the
 * dumped text to the readers. Refusals must arrive as BlobFormatError with a message that names
 * the field. A new UserDataBlob takes its two epoch times from the clock, so whole-text
 * comparisons set or skip them.
 */
#include "game/save/BlobJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::FTUEScreens;
using Kelvora::ProgressionTier;
using Kelvora::SaveSystem::BlobFormatError;
using Kelvora::SaveSystem::LocalDataBlob;
using Kelvora::SaveSystem::LocalDataFromJson;
using Kelvora::SaveSystem::ToJson;
using Kelvora::SaveSystem::UserDataBlob;
using Kelvora::SaveSystem::UserDataFromJson;
using kelvora_test::ReadBytes;
using nlohmann::ordered_json;

// Picks values that expose a lossy conversion: 4294967295 is the largest unsigned 32-bit number,
// 2147483647 the largest signed one, and 9000000000000 needs more than 32 bits. The user name
// mixes a two-byte UTF-8 letter with quotes, a backslash and a newline, which JSON has to escape.
// The two epoch times differ by 3600 so that swapped fields show, and the upgrade cards are listed
// out of key order.
UserDataBlob FilledRecord() {
  UserDataBlob blob;
  blob.BlobVersion = 4294967295u;
  blob.LastPlayerGameVersion = 7;
  blob.UserName = "Zo\xc3\xab \"the\" \\ pilot\n";
  blob.UserID = "c0ffee-42";
  blob.CurrentLevelIndex = -3;
  blob.Currencies = {1250, 0, 9000000000000};
  blob.LastLaunchEpochTime = 1700000000;
  blob.LastCloseEpochTime = 1700003600;
  blob.PlayerDeck = {0, 1, 2, 3, 4};
  blob.ModuleUpgradeCards = {{10, 5}, {2, 0}, {-1, 3}};
  blob.ModuleMetaLevel = {{0, 2}, {3, 0}, {10, 1}};
  blob.UnlockedModules = {4, 0, 2};
  blob.CurrentXP = 35;
  blob.TargetXP = 120;
  blob.XPLevel = 6;
  blob.TalentLevels = {1, 3, 2};
  blob.TalentValues = {1.0f, 1.25f, 0.1f};
  blob.FTUEScreensShown = {FTUEScreens::MODULE_PLACEMENT, FTUEScreens::MODULE_UPGRADE, FTUEScreens::ANY};
  blob.CurrentBotLevelMod = -2;
  blob.CurrentBotTier = ProgressionTier::HARD;
  blob.CurrentBotName = "Rival";
  blob.BattleCount = 2147483647;
  return blob;
}

// Compares field by field with EXPECT, so one run reports each field that differs instead of
// stopping at the first. A field added to the record needs its own line here, otherwise the
// key-order test passes even when a reader drops it.
void ExpectSame(const UserDataBlob& actual, const UserDataBlob& expected) {
  EXPECT_EQ(actual.BlobVersion, expected.BlobVersion);
  EXPECT_EQ(actual.LastPlayerGameVersion, expected.LastPlayerGameVersion);
  EXPECT_EQ(actual.UserName, expected.UserName);
  EXPECT_EQ(actual.UserID, expected.UserID);
  EXPECT_EQ(actual.CurrentLevelIndex, expected.CurrentLevelIndex);
  EXPECT_EQ(actual.Currencies, expected.Currencies);
  EXPECT_EQ(actual.LastLaunchEpochTime, expected.LastLaunchEpochTime);
  EXPECT_EQ(actual.LastCloseEpochTime, expected.LastCloseEpochTime);
  EXPECT_EQ(actual.PlayerDeck, expected.PlayerDeck);
  EXPECT_EQ(actual.ModuleUpgradeCards, expected.ModuleUpgradeCards);
  EXPECT_EQ(actual.ModuleMetaLevel, expected.ModuleMetaLevel);
  EXPECT_EQ(actual.UnlockedModules, expected.UnlockedModules);
  EXPECT_EQ(actual.CurrentXP, expected.CurrentXP);
  EXPECT_EQ(actual.TargetXP, expected.TargetXP);
  EXPECT_EQ(actual.XPLevel, expected.XPLevel);
  EXPECT_EQ(actual.TalentLevels, expected.TalentLevels);
  EXPECT_EQ(actual.TalentValues, expected.TalentValues);
  EXPECT_EQ(actual.FTUEScreensShown, expected.FTUEScreensShown);
  EXPECT_EQ(actual.CurrentBotLevelMod, expected.CurrentBotLevelMod);
  EXPECT_EQ(actual.CurrentBotTier, expected.CurrentBotTier);
  EXPECT_EQ(actual.CurrentBotName, expected.CurrentBotName);
  EXPECT_EQ(actual.BattleCount, expected.BattleCount);
}

// Expects `read` to throw BlobFormatError whose message contains `expected`.
template <class Read>
void ExpectRefused(const Read& read, const std::string& text, const std::string& expected) {
  // An exception of another type isn't caught here; GoogleTest then reports it as a failure of the
  // calling test.
  try {
    read(text);
    // Reached only when read returns normally, which means the input was accepted. The text is
    // printed because callers run many cases through one loop.
    ADD_FAILURE() << "accepted: " << text;
  } catch (const BlobFormatError& error) {
    // A substring is enough, so callers can give the whole message or just its start, as in
    // "TalentValues:".
    EXPECT_NE(std::string(error.what()).find(expected), std::string::npos)
        << "message: " << error.what() << "\nexpected to contain: " << expected;
  }
}

TEST(BlobJson, NewRecordMatchesTheGoldenFileByteForByte) {
  UserDataBlob blob;
  // Both times default to the clock, so they are pinned to fixed values; otherwise the text would
  // differ from the golden file from one run to the next.
  blob.LastLaunchEpochTime = 1700000000;
  blob.LastCloseEpochTime = 1700000000;
  const auto golden = std::filesystem::path(__FILE__).parent_path() / "golden" / "new-record.json";
  const std::string expected = ReadBytes(golden);
  // Stops with the path in the message when there is nothing to compare with, instead of printing
  // the whole record as a mismatch.
  ASSERT_FALSE(expected.empty()) << golden;
  EXPECT_EQ(ToJson(blob), expected);

  // The same bytes survive a trip through a real file and back into a record.
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "user-data.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadBytes opens it. Binary mode prevents newline translation.
  std::ofstream(file, std::ios::binary) << ToJson(blob);
  const std::string written = ReadBytes(file);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(ToJson(UserDataFromJson(written)), expected);

  // LocalDataBlob has no clock-based field, so a default one can be compared with a literal as it
  // stands.
  EXPECT_EQ(ToJson(LocalDataBlob{}),
            R"({"FirstLaunchInDevice":false,"EnableHapticFeedback":false,"VolumeLevelMaster":0.0,)"
            R"("VolumeLevelMusic":0.0,"VolumeLevelSFX":0.0,"GDPRShown":false})");
}

TEST(BlobJson, FloatsUseTheShortestRoundTripFormWithADecimalPointOrExponent) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole numbers gain ".0" so that they still read as floats, while an exponent needs no decimal
  // point, as in 1e+06. The switch to an exponent doesn't go by length: 1.6777216e+07 is longer
  // than 16777216.0. The sum 0.1f + 0.8f lies next to 0.9f, and the two must get different texts,
  // 0.90000004 and 0.9. The last two rows are the ends of the float range; a single digit is
  // enough for the smallest, because no other float is nearer to 1e-45.
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1.0"},
      {1.25f, "1.25"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {0.9f, "0.9"},
      {0.1f + 0.8f, "0.90000004"},
      {-2.5f, "-2.5"},
      {100.0f, "100.0"},
      {123456.5f, "123456.5"},
      {1000000.0f, "1e+06"},
      {16777216.0f, "1.6777216e+07"},
      {1e-7f, "1e-07"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const Case& c : cases) {
    UserDataBlob blob;
    blob.TalentValues = {c.value};
    const std::string text = ToJson(blob);
    // The bracket right after the number makes this an exact match: a longer form such as
    // 0.10000000149 would begin with 0.1 but fail here.
    EXPECT_NE(text.find(std::string("\"TalentValues\":[") + c.text + "]"), std::string::npos)
        << c.text << " in " << text;
    const float back = UserDataFromJson(text).TalentValues.at(0);
    // Compares the bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.text;

    LocalDataBlob local;
    local.VolumeLevelSFX = c.value;
    const std::string localText = ToJson(local);
    // The comma ends the number here as the bracket does above; it is present because GDPRShown
    // follows this key.
    EXPECT_NE(localText.find(std::string("\"VolumeLevelSFX\":") + c.text + ","), std::string::npos)
        << localText;
    const float localBack = LocalDataFromJson(localText).VolumeLevelSFX;
    EXPECT_EQ(std::memcmp(&localBack, &c.value, sizeof localBack), 0) << c.text;
  }
}

TEST(BlobJson, FilledRecordsRoundTrip) {
  const UserDataBlob filled = FilledRecord();
  const std::string text = ToJson(filled);
  // Map keys come out in numeric order although JSON holds them as strings: 10, 2 and -1 give
  // "-1", "2", "10", while sorting as text would put "10" before "2". Enums are written as their
  // numbers, so the three screens become 0, 3 and -1 and the HARD tier becomes 3. The letter ë
  // stays as UTF-8 rather than turning into an escape.
  const char* fragments[] = {
      R"({"BlobVersion":4294967295,"LastPlayerGameVersion":7,"UserName":"Zoë \"the\" \\ pilot\n",)",
      R"("Currencies":[1250,0,9000000000000],)",
      R"("PlayerDeck":[0,1,2,3,4],"ModuleUpgradeCards":{"-1":3,"2":0,"10":5},)",
      R"("ModuleMetaLevel":{"0":2,"3":0,"10":1},"UnlockedModules":[4,0,2],)",
      R"("TalentLevels":[1,3,2],"TalentValues":[1.0,1.25,0.1],"FTUEScreensShown":[0,3,-1],)",
      R"("CurrentBotLevelMod":-2,"CurrentBotTier":3,"CurrentBotName":"Rival","BattleCount":2147483647})",
  };
  for (const char* fragment : fragments) EXPECT_NE(text.find(fragment), std::string::npos) << fragment;
  // The search starts at UserID because the user name before it contains spaces of its own. No
  // later value in FilledRecord has one, so a space found here could only be formatting.
  EXPECT_EQ(text.find(' ', text.find("\"UserID\"")), std::string::npos) << "not compact: " << text;

  const UserDataBlob back = UserDataFromJson(text);
  ExpectSame(back, filled);
  // Writing the re-read record must give the same text, which also covers a written field that
  // ExpectSame doesn't list.
  EXPECT_EQ(ToJson(back), text);

  LocalDataBlob local;
  local.FirstLaunchInDevice = true;
  local.EnableHapticFeedback = false;
  local.VolumeLevelMaster = 0.1f;
  local.VolumeLevelMusic = 1.0f;
  local.VolumeLevelSFX = 0.75f;
  local.GDPRShown = true;
  const std::string localText = ToJson(local);
  EXPECT_EQ(localText, R"({"FirstLaunchInDevice":true,"EnableHapticFeedback":false,"VolumeLevelMaster":0.1,)"
                       R"("VolumeLevelMusic":1.0,"VolumeLevelSFX":0.75,"GDPRShown":true})");
  const LocalDataBlob localBack = LocalDataFromJson(localText);
  EXPECT_TRUE(localBack.FirstLaunchInDevice);
  EXPECT_FALSE(localBack.EnableHapticFeedback);
  // Exact comparison is right for floats here, since the shortest round-trip text reads back as
  // the same float.
  EXPECT_EQ(localBack.VolumeLevelMaster, 0.1f);
  EXPECT_EQ(localBack.VolumeLevelMusic, 1.0f);
  EXPECT_EQ(localBack.VolumeLevelSFX, 0.75f);
  EXPECT_TRUE(localBack.GDPRShown);
}

TEST(BlobJson, ReadingAcceptsAnyKeyOrderAndIgnoresUnknownKeys) {
  const UserDataBlob filled = FilledRecord();
  // ordered_json keeps keys in insertion order, which makes the reversed text below possible;
  // plain nlohmann::json sorts them.
  const ordered_json inOrder = ordered_json::parse(ToJson(filled));

  std::vector<std::string> keys;
  for (const auto& [key, value] : inOrder.items()) keys.push_back(key);
  ordered_json reversed = ordered_json::object();
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) reversed[*key] = inOrder[*key];
  ordered_json withUnknown = ordered_json::object();
  // A nested object under an unknown key must be skipped as a whole.
  withUnknown["Extra"] = {{"nested", {1, 2, 3}}};
  for (const auto& [key, value] : inOrder.items()) {
    withUnknown[key] = value;
    // An unknown neighbour follows each real key and ends with that key's name. Number fields
    // refuse null, so a reader that matched only the end of a name would fail here.
    withUnknown["Unknown" + key] = nullptr;
  }
  withUnknown["BUILD_BLOB_VERSION"] = "ignored";

  // The texts all describe the same record, so one expectation serves them; they differ in key
  // order, extra keys, whitespace and the three leading bytes of a UTF-8 byte-order mark.
  const std::string texts[] = {
      nlohmann::json::parse(ToJson(filled)).dump(),  // alphabetical
      reversed.dump(),
      withUnknown.dump(),
      inOrder.dump(2),                  // indented
      "\xEF\xBB\xBF" + inOrder.dump(),  // with a byte-order mark
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ExpectSame(UserDataFromJson(text), filled);
  }

  // "Volume" is the beginning of three real key names and holds 3, so a reader that matched
  // prefixes would spoil a volume. The haptic flag and the master volume are absent and must keep
  // their defaults.
  const LocalDataBlob local = LocalDataFromJson(
      R"({"GDPRShown":true,"Volume":3,"VolumeLevelMusic":0.5,"FirstLaunchInDevice":true,"x":{}})");
  EXPECT_TRUE(local.GDPRShown);
  EXPECT_TRUE(local.FirstLaunchInDevice);
  EXPECT_FALSE(local.EnableHapticFeedback);
  EXPECT_EQ(local.VolumeLevelMusic, 0.5f);
  EXPECT_EQ(local.VolumeLevelMaster, 0.0f);
}

// Every field whose key is missing (or, for strings and collections, null) keeps the default of
// a new record while the others are read as written.
TEST(BlobJson, MissingKeysKeepTheDefaultsOfANewRecord) {
  const ordered_json filled = ordered_json::parse(ToJson(FilledRecord()));
  const ordered_json fresh = ordered_json::parse(ToJson(UserDataBlob{}));
  // These fields take null as if the key were missing. The others get only the missing-key check;
  // the refusal test below expects null to fail for TargetXP.
  const std::vector<std::string> nullable = {
      "UserName",           "UserID",           "Currencies",      "PlayerDeck",
      "ModuleUpgradeCards", "ModuleMetaLevel",  "UnlockedModules", "TalentLevels",
      "TalentValues",       "FTUEScreensShown", "CurrentBotName"};
  for (const auto& [key, value] : filled.items()) {
    // The epoch defaults are the clock at construction, checked below.
    if (key == "LastLaunchEpochTime" || key == "LastCloseEpochTime") continue;
    SCOPED_TRACE(key);
    ordered_json expected = filled;
    // Assigning to an existing key keeps its position, which matters because ordered_json compares
    // objects entry by entry in order.
    expected[key] = fresh[key];

    ordered_json missing = filled;
    missing.erase(key);
    EXPECT_EQ(ordered_json::parse(ToJson(UserDataFromJson(missing.dump()))), expected);

    if (std::find(nullable.begin(), nullable.end(), key) == nullable.end()) continue;
    ordered_json nulled = filled;
    nulled[key] = nullptr;
    EXPECT_EQ(ordered_json::parse(ToJson(UserDataFromJson(nulled.dump()))), expected);
  }

  // Two new records read the clock on either side of the call: the time filled in for {} must lie
  // between theirs, which holds even if the second changes in the middle.
  const UserDataBlob before;
  const UserDataBlob empty = UserDataFromJson("{}");
  const UserDataBlob after;
  EXPECT_GE(empty.LastLaunchEpochTime, before.LastLaunchEpochTime);
  EXPECT_LE(empty.LastLaunchEpochTime, after.LastLaunchEpochTime);
  EXPECT_EQ(empty.LastCloseEpochTime, empty.LastLaunchEpochTime);
  EXPECT_EQ(empty.Currencies, (std::vector<std::int64_t>{-583, -583, -583}));
  EXPECT_EQ(empty.CurrentBotTier, ProgressionTier::EASY);
  EXPECT_EQ(empty.UserName, "Anon");

  EXPECT_EQ(ToJson(LocalDataFromJson("{}")), ToJson(LocalDataBlob{}));
}

// Epoch times in 64 bits: the same JSON numbers as before, and past January 2038 too.
TEST(BlobJson, EpochTimesRoundTripPast2038) {
  // The list straddles the signed 32-bit limit with 2147483647 and 2147483648 and includes both
  // 64-bit limits. The smallest value is written as a subtraction because 9223372036854775808
  // without its sign doesn't fit a signed 64-bit literal.
  const std::int64_t cases[] = {0,          1700000000, 2147483647,          2147483648,
                                4102444800, -1,         9223372036854775807, -9223372036854775807 - 1};
  for (const std::int64_t time : cases) {
    SCOPED_TRACE(time);
    UserDataBlob blob = FilledRecord();
    blob.LastLaunchEpochTime = time;
    blob.LastCloseEpochTime = time;
    const std::string text = ToJson(blob);
    // Checks the written number itself: plain decimal digits with no quotes, fraction or exponent.
    EXPECT_EQ(ordered_json::parse(text)["LastLaunchEpochTime"].dump(), std::to_string(time));
    const UserDataBlob read = UserDataFromJson(text);
    EXPECT_EQ(read.LastLaunchEpochTime, time);
    EXPECT_EQ(read.LastCloseEpochTime, time);
  }
}

TEST(BlobJson, WrongTypesAndMalformedTextAreRefusedNamingTheField) {
  struct Case {
    const char* key;
    const char* value;  // JSON text put in place of the field's value
    const char* expected;
  };
  // Range cases sit one step outside the type, such as 4294967296 for unsigned 32 bits and
  // 9223372036854775808 for signed 64. Nothing is converted on the way: 1.0 is no integer, true is
  // no number and "3" stays a string. Currencies has two messages, one for a wrong count and one
  // for a wrong element or container. Map keys must be a whole decimal number, so "1x", "" and "
  // 1" fail, and "4294967296" must fail rather than wrap to key 0.
  const Case userCases[] = {
      {"BlobVersion", "-1", "BlobVersion: expected an unsigned 32-bit integer"},
      {"BlobVersion", "4294967296", "BlobVersion: expected an unsigned 32-bit integer"},
      {"LastPlayerGameVersion", "true", "LastPlayerGameVersion: expected an unsigned 32-bit integer"},
      {"UserName", "5", "UserName: expected a string"},
      {"UserID", "[]", "UserID: expected a string"},
      {"CurrentLevelIndex", "2147483648", "CurrentLevelIndex: expected a signed 32-bit integer"},
      {"CurrentLevelIndex", "-2147483649", "CurrentLevelIndex: expected a signed 32-bit integer"},
      {"CurrentXP", "1.5", "CurrentXP: expected a signed 32-bit integer"},
      {"CurrentXP", "\"3\"", "CurrentXP: expected a signed 32-bit integer"},
      {"TargetXP", "null", "TargetXP: expected a signed 32-bit integer"},
      {"Currencies", "[1,2]", "Currencies: expected an array of 3 signed 64-bit integers"},
      {"Currencies", "[1,2,3,4]", "Currencies: expected an array of 3 signed 64-bit integers"},
      {"Currencies", "[1,2,9223372036854775808]", "Currencies: expected an array of signed 64-bit integers"},
      {"Currencies", "{}", "Currencies: expected an array of signed 64-bit integers"},
      {"LastLaunchEpochTime", "9223372036854775808", "LastLaunchEpochTime: expected a signed 64-bit integer"},
      {"PlayerDeck", "{}", "PlayerDeck: expected an array of signed 32-bit integers"},
      {"PlayerDeck", "[0,\"1\"]", "PlayerDeck: expected an array of signed 32-bit integers"},
      {"ModuleUpgradeCards", "[1]", "ModuleUpgradeCards: expected an object of signed 32-bit integers"},
      {"ModuleUpgradeCards", R"({"1":"2"})", "ModuleUpgradeCards: expected an object"},
      {"ModuleMetaLevel", R"({"x":1})", "ModuleMetaLevel: expected an object"},
      {"ModuleMetaLevel", R"({"1x":1})", "ModuleMetaLevel: expected an object"},
      {"ModuleMetaLevel", R"({"":1})", "ModuleMetaLevel: expected an object"},
      {"ModuleMetaLevel", R"({" 1":1})", "ModuleMetaLevel: expected an object"},
      {"ModuleMetaLevel", R"({"4294967296":1})", "ModuleMetaLevel: expected an object"},
      {"UnlockedModules", "[1.0]", "UnlockedModules: expected an array of signed 32-bit integers"},
      {"TalentLevels", "[true]", "TalentLevels: expected an array of signed 32-bit integers"},
      {"TalentValues", "[\"a\"]", "TalentValues: expected an array of numbers"},
      {"TalentValues", "[null]", "TalentValues: expected an array of numbers"},
      {"TalentValues", "3", "TalentValues: expected an array of numbers"},
      {"FTUEScreensShown", "[5]", "FTUEScreensShown: expected an array of FTUEScreens values"},
      {"FTUEScreensShown", "[-2]", "FTUEScreensShown: expected an array of FTUEScreens values"},
      {"CurrentBotLevelMod", "{}", "CurrentBotLevelMod: expected a signed 32-bit integer"},
      {"CurrentBotTier", "4", "CurrentBotTier: expected a ProgressionTier value"},
      {"CurrentBotTier", "\"EASY\"", "CurrentBotTier: expected a ProgressionTier value"},
      {"CurrentBotName", "false", "CurrentBotName: expected a string"},
      {"BattleCount", "-2147483649", "BattleCount: expected a signed 32-bit integer"},
  };
  const ordered_json filled = ordered_json::parse(ToJson(FilledRecord()));
  for (const Case& c : userCases) {
    ordered_json broken = filled;
    // Replaces one value in a record that is otherwise valid, so the error can come only from this
    // field.
    broken[c.key] = ordered_json::parse(c.value);
    ExpectRefused(UserDataFromJson, broken.dump(), c.expected);
  }

  // Null is refused for both kinds of field in this record, booleans and numbers; only a missing
  // key gives the default.
  const Case localCases[] = {
      {"FirstLaunchInDevice", "1", "FirstLaunchInDevice: expected a boolean"},
      {"EnableHapticFeedback", "\"true\"", "EnableHapticFeedback: expected a boolean"},
      {"VolumeLevelMaster", "null", "VolumeLevelMaster: expected a number"},
      {"VolumeLevelMusic", "\"loud\"", "VolumeLevelMusic: expected a number"},
      {"VolumeLevelSFX", "[0.5]", "VolumeLevelSFX: expected a number"},
      {"GDPRShown", "null", "GDPRShown: expected a boolean"},
  };
  for (const Case& c : localCases) {
    ordered_json broken = ordered_json::parse(ToJson(LocalDataBlob{}));
    broken[c.key] = ordered_json::parse(c.value);
    ExpectRefused(LocalDataFromJson, broken.dump(), c.expected);
  }

  struct Text {
    const char* text;
    const char* expected;
  };
  // Text that doesn't parse and text that parses to something other than an object get different
  // messages. A trailing comma, a second value after the first and 1e999, too large for a double,
  // count as malformed, while [1,2], null and a lone string are valid JSON but not records.
  const Text texts[] = {
      {"", "UserDataBlob: malformed JSON"},
      {"{", "UserDataBlob: malformed JSON"},
      {R"({"BlobVersion":0,})", "UserDataBlob: malformed JSON"},
      {"{} {}", "UserDataBlob: malformed JSON"},
      {R"({"TalentValues":[1e999]})", "UserDataBlob: malformed JSON"},
      {"[1,2]", "UserDataBlob: expected a JSON object"},
      {"null", "UserDataBlob: expected a JSON object"},
      {"\"text\"", "UserDataBlob: expected a JSON object"},
  };
  for (const Text& t : texts) ExpectRefused(UserDataFromJson, t.text, t.expected);
  ExpectRefused(LocalDataFromJson, "{\"GDPRShown\":tru}", "LocalDataBlob: malformed JSON");
  ExpectRefused(LocalDataFromJson, "7", "LocalDataBlob: expected a JSON object");

  // A value that JSON cannot hold is refused on writing rather than saved as an unreadable file.
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    UserDataBlob blob;
    // The good value in front shows that the check reaches later entries, not just the first.
    blob.TalentValues = {1.0f, bad};
    // ToJson is overloaded, so its name alone can't be passed to the template. The lambda picks
    // the overload and ignores its text argument, which is there only to fit ExpectRefused.
    ExpectRefused([&blob](const std::string&) { return ToJson(blob); }, "", "TalentValues:");
    LocalDataBlob local;
    // Negating brings in negative infinity as well; a negated NaN is still NaN.
    local.VolumeLevelMaster = -bad;
    ExpectRefused([&local](const std::string&) { return ToJson(local); }, "", "VolumeLevelMaster:");
  }
}

}  // namespace
