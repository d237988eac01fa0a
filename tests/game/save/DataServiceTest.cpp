/*
 * Exercises the JSON service for records and the data-asset service, either directly or through
 * UserDataManager. The fixture has installed both by the time a test body starts, so the settings
 * file already holds their keys. Tests put a file in place through a service or by hand with
 * WriteBytes, load it, and check the result and often the log. A LogCapture has to exist before
 * the call whose messages it should see. A missing file gives an empty optional, while an unusable
 * one throws DataLoadError.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/SettingsStore.h"
#include "game/save/BlobJson.h"
#include "tests/game/save/SaveFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvora::SaveSystem::DataLoadError;
using Kelvora::SaveSystem::JsonDataService;
using Kelvora::SaveSystem::LocalDataBlob;
using Kelvora::SaveSystem::NotImplementedError;
using Kelvora::SaveSystem::ScriptableSaveService;
using Kelvora::SaveSystem::UserDataBlob;
using Kelvora::SaveSystem::UserDataManager;
using kelvora_test::ReadBytes;
using kelvora_test::WriteBytes;

// A data asset of the kind the data-asset service stores.
struct TuningAsset {
  std::string Name = "default";
  int Level = 1;
  float Scale = 1.0f;
};
// Generates the JSON conversions for the listed members, using their names as keys. It has to stay
// in the same namespace as the struct, and a member left out of the list wouldn't be stored.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TuningAsset, Name, Level, Scale)

static_assert(Kelvora::SaveSystem::DataAsset<TuningAsset>);
// The concept has to keep the two kinds apart: if a player record ever counted as a data asset,
// the build would stop here.
static_assert(!Kelvora::SaveSystem::DataAsset<UserDataBlob>);
static_assert(Kelvora::SaveSystem::PlainRecord<UserDataBlob>);

const std::string kFile = UserDataManager::DEFAULT_SAVE_FILENAME;

// Fields not set here keep the defaults of a new record, including epoch times from the clock. Two
// calls can therefore differ, so a test should keep one record and compare against that.
UserDataBlob FilledRecord() {
  UserDataBlob blob;
  blob.UserName = "Pilot";
  blob.Currencies = {40, 0, 1500};
  blob.PlayerDeck = {0, 1, 2, 3, 4};
  blob.ModuleMetaLevel = {{0, 2}, {7, 1}};
  blob.TalentValues = {1.0f, 1.25f, 0.1f};
  blob.BattleCount = 12;
  return blob;
}

class DataServiceTest : public kelvora_test::SaveFixture {};

TEST_F(DataServiceTest, FirstStartStoresFourKeysOnceAndTheNextStartReusesThem) {
  // Opens the same settings folder that the fixture's services used, so the values read here are
  // the ones they stored.
  engine::SettingsStore stored(folder());
  const char* names[] = {"KEY", "IV", "KEY_SRC", "IV_SRC"};
  for (const char* name : names) {
    const std::string text = stored.GetString(name);
    // Sixteen bytes in Base64 take 24 characters: five full groups of three bytes and one padded
    // group, six groups of four characters.
    EXPECT_EQ(text.size(), 24u) << name;
    EXPECT_EQ(engine::crypto::Base64Decode(text).size(), 16u) << name;
  }
  EXPECT_NE(stored.GetString("KEY"), stored.GetString("KEY_SRC"));
  // The mask leaves only the owner, group and other permission bits for the comparison.
  EXPECT_EQ(std::filesystem::status(stored.filePath()).permissions() & std::filesystem::perms::all,
            engine::kPrivateFileMode);

  // The second service of the first start left "KEY" and "IV" as the first one wrote them.
  EXPECT_EQ(JsonService().KEY(), stored.GetString("KEY"));
  EXPECT_EQ(JsonService().IV(), stored.GetString("IV"));

  // Installing the services again stands for a second start. The settings file must stay the same
  // byte for byte, because a replaced key would leave files encrypted under the old one
  // unreadable.
  const std::string settingsBefore = ReadBytes(stored.filePath());
  InstallServices();
  EXPECT_EQ(JsonService().KEY(), stored.GetString("KEY"));
  EXPECT_EQ(UserDataManager::GetInstance().ScriptableDataService()->KEY(), stored.GetString("KEY_SRC"));
  EXPECT_EQ(ReadBytes(stored.filePath()), settingsBefore);
}

TEST_F(DataServiceTest, PlainSaveWritesTheSaveFileFormatAndLogsWhetherAFileExisted) {
  LogCapture log;
  UserDataBlob blob;
  // Fixed times are needed to match the golden file, which is the one the BlobJson test compares
  // with ToJson directly.
  blob.LastLaunchEpochTime = 1700000000;
  blob.LastCloseEpochTime = 1700000000;
  ASSERT_TRUE(JsonService().SaveData(kFile, blob, false));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Writing file for the first time!"));
  const auto golden = std::filesystem::path(__FILE__).parent_path() / "golden" / "new-record.json";
  EXPECT_EQ(ReadBytes(SavePath()), ReadBytes(golden));

  // One record: a new one is stamped with the clock's second, which may tick between two.
  const UserDataBlob filled = FilledRecord();
  ASSERT_TRUE(JsonService().SaveData(kFile, filled, false));
  // A count of exactly one shows that the first save, which found no file, didn't log this
  // message.
  EXPECT_EQ(log.Count(LogLevel::Info, "Data exists. Deleting old file and writing a new one!"), 1);
  const std::optional<UserDataBlob> loaded = JsonService().LoadData<UserDataBlob>(kFile, false);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(ToJson(*loaded), ToJson(filled));
}

TEST_F(DataServiceTest, EncryptedRoundTripKeepsTheRecordOutOfTheFileAndTheLog) {
  LogCapture log;
  UserDataBlob blob = FilledRecord();
  blob.UserName = "Zoë";
  ASSERT_TRUE(JsonService().SaveData(kFile, blob, true));

  const std::string cipher = ReadBytes(SavePath());
  EXPECT_GE(cipher.size(), 16u);
  // The ciphertext is made of whole 16-byte blocks.
  EXPECT_EQ(cipher.size() % 16, 0u);
  EXPECT_EQ(cipher.find("BattleCount"), std::string::npos);

  const std::optional<UserDataBlob> loaded = JsonService().LoadData<UserDataBlob>(kFile, true);
  ASSERT_TRUE(loaded.has_value());
  // The encrypted form is 7-bit text: one '?' for each character outside ASCII.
  blob.UserName = "Zo?";
  EXPECT_EQ(ToJson(*loaded), ToJson(blob));

  // Taken after the name was changed to its 7-bit form, so the length is that of the text that was
  // really encrypted: ë is two bytes in UTF-8 but a single '?' here.
  const std::string plainLength = std::to_string(ToJson(blob).size());
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "Decrypted result (if the following is not legible, probably wrong "
                           "key or iv): " +
                               plainLength + " bytes"));
  for (const engine::LogEntry& entry : log.Entries()) EXPECT_EQ(entry.text.find("Pilot"), std::string::npos);
}

TEST_F(DataServiceTest, ReadingAFileWrittenByHandAcceptsDecimalMapKeysAndKeepsDefaultsForMissingKeys) {
  // JSON keys are strings, so "7" has to be turned into the integer key 7 on loading.
  WriteBytes(SavePath(), R"({"ModuleUpgradeCards":{"7":3},"UserName":"Kestrel","Unknown":true})");
  const std::optional<UserDataBlob> loaded = JsonService().LoadData<UserDataBlob>(kFile, false);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->ModuleUpgradeCards.at(7), 3);
  EXPECT_EQ(loaded->UserName, "Kestrel");
  EXPECT_EQ(loaded->UserID, "Temp");
  EXPECT_EQ(loaded->Currencies, (std::vector<std::int64_t>{-583, -583, -583}));
  EXPECT_EQ(loaded->CurrentBotTier, Kelvora::ProgressionTier::EASY);
}

TEST_F(DataServiceTest, MissingFilesGiveNoRecord) {
  LogCapture log;
  EXPECT_FALSE(JsonService().LoadData<UserDataBlob>(kFile, false).has_value());
  // The record service stays silent about a missing file, unlike the data-asset service further
  // down, which logs a warning.
  EXPECT_EQ(log.Entries().size(), 0u);

  bool called = false;
  // The callback runs even when there is no file, with an empty optional. It captures a local by
  // reference and the flag is checked right after, so it has to run before the call returns.
  UserDataManager::GetInstance().RefreshUserData<UserDataBlob>(kFile,
                                                               [&](std::optional<UserDataBlob> record) {
                                                                 called = true;
                                                                 EXPECT_FALSE(record.has_value());
                                                               });
  EXPECT_TRUE(called);

  auto* assets = UserDataManager::GetInstance().ScriptableDataService();
  // The leading slash doesn't make the name absolute: the warning below shows it resolved inside
  // the save folder.
  EXPECT_FALSE(assets->LoadDataSO<TuningAsset>("/tuning.json", false).has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot load file at " + (folder() / "tuning.json").string() +
                                                  ". File does not exist!"));
}

TEST_F(DataServiceTest, DataAssetsGoThroughTheirOwnServiceAndKey) {
  // Neither the manager's save nor its refresh takes an encryption argument, so the setting is
  // switched on beforehand and applies to both.
  SetEncrypted(true);
  const TuningAsset asset{"boost", 4, 0.1f};
  UserDataManager::GetInstance().SaveUserData("/tuning.json", asset);

  std::optional<TuningAsset> loaded;
  UserDataManager::GetInstance().RefreshUserDataSO<TuningAsset>(
      "/tuning.json", [&](std::optional<TuningAsset> result) { loaded = std::move(result); });
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->Name, "boost");
  EXPECT_EQ(loaded->Level, 4);
  EXPECT_EQ(loaded->Scale, 0.1f);

  // Encrypted under "KEY_SRC": the record service's key does not open it.
  EXPECT_THROW((void)JsonService().LoadData<UserDataBlob>("/tuning.json", true), DataLoadError);
}

TEST_F(DataServiceTest, EachServiceRefusesTheOtherKindOfLoad) {
  auto* assets = UserDataManager::GetInstance().ScriptableDataService();
  // No file was written in this test, so the unsupported kind of load must throw instead of giving
  // the empty result of a missing file.
  EXPECT_THROW((void)JsonService().LoadDataSO<TuningAsset>("/tuning.json", false), NotImplementedError);
  EXPECT_THROW((void)assets->LoadData<UserDataBlob>(kFile, false), NotImplementedError);
}

TEST_F(DataServiceTest, SavingAnythingButThePlayerRecordWithoutAFileNameIsRefused) {
  LogCapture log;
  // Without a name the save would go to the player's own file, so another record type is refused
  // with two logged errors before a file is created.
  UserDataManager::GetInstance().SaveUserData(LocalDataBlob());
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "Your are saving something other than user data in /user-data.json"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error,
                   "This will result in loss of data, and therefore will not be completed, specify a file "
                   "name /user-data.json"));
  EXPECT_FALSE(std::filesystem::exists(SavePath()));

  UserDataManager::GetInstance().SaveUserData(UserDataBlob());
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(DataServiceTest, AFailedSaveIsLoggedAndReportedWithoutThrowing) {
  // A folder where the file should be: nothing can be renamed over it.
  std::filesystem::create_directory(SavePath());
  LogCapture log;
  // The rename problem must come back as false with one logged error; an exception escaping
  // SaveData would fail the test.
  EXPECT_FALSE(JsonService().SaveData(kFile, UserDataBlob(), false));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_EQ(kelvora_test::ErrorsStartingWith(log, "Unable to save data due to: "), 1);
  EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
}

// Every way a file that exists can be unusable ends in a logged DataLoadError.
TEST_F(DataServiceTest, UnusableFilesFailWithALoggedLoadError) {
  // A settings store in a subfolder gets keys of its own, while the service built on it still
  // writes to the common save folder. Its file therefore lands at SavePath() but can't be opened
  // with the usual key.
  engine::SettingsStore other(folder() / "other");
  const JsonDataService otherKey(other, folder());
  const auto encryptUnderOtherKey = [&] {
    (void)const_cast<JsonDataService&>(otherKey).SaveData(kFile, UserDataBlob(), true);
  };
  struct Case {
    const char* name;
    bool encrypted;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"malformed JSON", false, [&] { WriteBytes(SavePath(), R"({"BlobVersion":0,)"); }},
      {"value of the wrong type", false, [&] { WriteBytes(SavePath(), R"({"BattleCount":"many"})"); }},
      {"not an object", false, [&] { WriteBytes(SavePath(), "[1,2,3]"); }},
      {"empty file", false, [&] { WriteBytes(SavePath(), ""); }},
      {"plain text read as encrypted", true, [&] { WriteBytes(SavePath(), ToJson(UserDataBlob())); }},
      {"truncated ciphertext", true,
       [&] {
         // A failed ASSERT only leaves this lambda, not the test. Cutting the file to 31 bytes
         // leaves it one short of two 16-byte blocks.
         ASSERT_TRUE(JsonService().SaveData(kFile, FilledRecord(), true));
         WriteBytes(SavePath(), ReadBytes(SavePath()).substr(0, 31));
       }},
      {"wrong key", true, encryptUnderOtherKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write();
    // Created after the file is written, so messages from the saves that some cases make aren't
    // captured and the error count covers the load alone.
    LogCapture log;
    EXPECT_THROW((void)JsonService().LoadData<UserDataBlob>(kFile, c.encrypted), DataLoadError);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(kelvora_test::ErrorsStartingWith(log, "Failed to load data due to: "), 1);
  }
}

}  // namespace
