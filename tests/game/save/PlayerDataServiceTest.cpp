/*
 * Exercises the boot step that loads the player's record, together with the manager that holds the
 * record and the save file behind it. A test typically prepares the file, runs the step, then
 * compares the record in memory, the bytes on disk and the captured log. The fixture resets the
 * manager singleton, clears the event bus and registers new services before each test, so no
 * record carries over. Saves after the step are triggered through the event bus or by calling the
 * manager directly.
 */
#include "game/save/PlayerDataService.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SettingsStore.h"
#include "game/save/BlobJson.h"
#include "game/scenes/Scenes.h"
#include "tests/game/save/SaveFixture.h"
#include "tests/support/HostileFiles.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvora::Pelliq::GameDataManager;
using Kelvora::Pelliq::PlayerDataService;
using Kelvora::SaveSystem::UserDataBlob;
using Kelvora::SaveSystem::UserDataFromJson;
using kelvora_test::ReadBytes;
using kelvora_test::WriteBytes;

class PlayerDataServiceTest : public kelvora_test::SaveFixture {
 protected:
  // Runs the step and checks that it completed once, before returning.
  void RunStep() {
    PlayerDataService step;
    EXPECT_EQ(step.Progress(), 0.0f);
    int completions = 0;
    step.StartProcess([&] { ++completions; });
    // Checked straight after the call, so the step has to finish inside StartProcess; a completion
    // arriving later would count 0 here.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(step.Progress(), 1.0f);
  }

  // Fetched anew on each call, because some tests reset the manager, and a stored reference would
  // still point into the old one.
  UserDataBlob& PlayerData() { return GameDataManager::GetInstance().PlayerData(); }

  // Matches by prefix since the rest of the name varies. Subfolders are not searched, and the
  // order is whatever the directory gives, so callers sort or expect a single entry.
  std::vector<std::filesystem::path> FilesKeptAside() const {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      if (entry.path().filename().string().starts_with("user-data.json.unreadable-"))
        kept.push_back(entry.path());
    }
    return kept;
  }
};

TEST_F(PlayerDataServiceTest, FirstStartCreatesAndSavesANewRecord) {
  RunStep();
  EXPECT_EQ(PlayerData().Currencies, (std::vector<std::int64_t>{-583, -583, -583}));
  ASSERT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(ReadBytes(SavePath()), ToJson(PlayerData()));
  // Compared for equality, so one extra permission bit for group or others fails the test.
  EXPECT_EQ(std::filesystem::status(SavePath()).permissions() & std::filesystem::perms::mask,
            engine::kPrivateFileMode)
      << "the record is the player's own";
}

TEST_F(PlayerDataServiceTest, SecondStartInstallsTheSavedRecordUnchanged) {
  UserDataBlob saved;
  // Differs from a new record's 0, so a step that ignored the file and made a new record would be
  // noticed.
  saved.BattleCount = 9;
  saved.UserName = "Vega";
  WriteBytes(SavePath(), ToJson(saved));
  LogCapture log;
  RunStep();
  EXPECT_EQ(ToJson(PlayerData()), ToJson(saved));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A run that quits (or changes scene) before the boot has read the save file must not replace it
// with the empty stand-in held until then.
TEST_F(PlayerDataServiceTest, SavesBeforeTheRecordIsLoadedLeaveTheFileAsItIs) {
  UserDataBlob saved;
  saved.BattleCount = 9;
  saved.Currencies = {32, 5, 0};
  WriteBytes(SavePath(), ToJson(saved));
  LogCapture log;
  GameDataManager::GetInstance();  // subscribed to the bus from here on
  EventController::TriggerEvent(EventID::EVENT_APPLICATION_QUIT, std::any());
  EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any());
  EXPECT_EQ(ReadBytes(SavePath()), ToJson(saved));
  // One warning per event shows that both handlers ran and declined to save. The unchanged file
  // alone would also pass if nothing were subscribed.
  EXPECT_EQ(
      log.Count(LogLevel::Warning, "No player record has been loaded yet; the save file is left as it is"),
      2);

  RunStep();
  // The file still holds 9, so reading back 10 proves that this quit wrote it.
  PlayerData().BattleCount = 10;
  EventController::TriggerEvent(EventID::EVENT_APPLICATION_QUIT, std::any());
  EXPECT_EQ(UserDataFromJson(ReadBytes(SavePath())).BattleCount, 10) << "saved once it is loaded";
}

TEST_F(PlayerDataServiceTest, EncryptedSavesLoadOnTheNextStart) {
  SetEncrypted(true);
  RunStep();
  PlayerData().BattleCount = 4;
  GameDataManager::GetInstance().SaveData();

  // Drops the record held in memory, so the 4 expected below can only come from the encrypted
  // file, read by newly built services.
  GameDataManager::ResetInstance();
  InstallServices();
  RunStep();
  EXPECT_EQ(PlayerData().BattleCount, 4);
  EXPECT_TRUE(FilesKeptAside().empty());
}

TEST_F(PlayerDataServiceTest, OlderRecordsAreRaisedOneVersionAtATime) {
  LogCapture log;
  UserDataBlob old;
  old.BattleCount = 3;
  // The old record starts at version 0, so reaching 2 takes two passes, for versions 1 and 2. Each
  // logs two lines, which gives the four entries checked below.
  GameDataManager::GetInstance().UpdateWithNewDefaults(old, 2);
  EXPECT_EQ(PlayerData().BlobVersion, 2u);
  EXPECT_EQ(PlayerData().BattleCount, 3);
  const std::vector<engine::LogEntry> entries = log.Entries();
  // Asserted because the lines below index the entries; with fewer than four they would read past
  // the end.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].text, "Warning defaults for Blob version 1 not handled as expected");
  EXPECT_EQ(entries[1].text, "Defaults will be missing and may cause Null errors during gameplay");
  EXPECT_EQ(entries[2].text, "Warning defaults for Blob version 2 not handled as expected");
  EXPECT_EQ(entries[3].text, "Defaults will be missing and may cause Null errors during gameplay");

  // A record newer than the build is installed as it is.
  UserDataBlob newer;
  newer.BlobVersion = 5;
  LogCapture quiet;
  GameDataManager::GetInstance().UpdateWithNewDefaults(newer, 2);
  EXPECT_EQ(PlayerData().BlobVersion, 5u);
  EXPECT_EQ(quiet.CountLevel(LogLevel::Error), 0);
}

// A save file that exists but cannot be used is kept aside and a new record takes its place.
TEST_F(PlayerDataServiceTest, UnreadableFilesAreKeptAsideAndANewRecordIsSaved) {
  engine::SettingsStore otherSettings(folder() / "other");
  // Its settings live in a separate folder but its data folder is the shared one, so it writes to
  // the same save path with a key the step does not have.
  Kelvora::SaveSystem::JsonDataService otherKey(otherSettings, folder());
  struct Case {
    const char* name;
    bool encrypted;
    std::function<void()> write;
  };
  std::vector<Case> cases{
      {"malformed JSON", false, [&] { WriteBytes(SavePath(), R"({"BlobVersion":0,"UserName":)"); }},
      {"value of the wrong type", false, [&] { WriteBytes(SavePath(), R"({"Currencies":"lots"})"); }},
      {"wrong key", true, [&] { otherKey.SaveData("/user-data.json", UserDataBlob(), true); }},
      {"truncated ciphertext", true,
       [&] {
         // Starts from a file written with the right key, so only the cut below makes it unusable.
         JsonService().SaveData("/user-data.json", UserDataBlob(), true);
         WriteBytes(SavePath(), ReadBytes(SavePath()).substr(0, 40));
       }},
  };
  // Neither read whole nor waited on, plain or encrypted.
  for (const kelvora_test::HostileFile& hostile : kelvora_test::HostileFiles()) {
    for (const bool encrypted : {false, true}) {
      // The maker is copied into the closure because the loop variable is gone by the time the
      // cases run.
      cases.push_back({hostile.name, encrypted, [this, make = hostile.make] {
                         std::filesystem::remove(SavePath());
                         make(SavePath());
                       }});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.encrypted ? ", encrypted" : ""));
    // Leftovers from the previous case would break the count of exactly one kept file.
    for (const auto& kept : FilesKeptAside()) std::filesystem::remove_all(kept);
    SetEncrypted(c.encrypted);
    c.write();
    // Taken before the step runs, since the step moves the file away and puts a new record at this
    // path.
    const std::string unreadable = kelvora_test::Describe(SavePath());
    // Marks the record in memory, so the 0 expected after the step shows it was replaced rather
    // than left in place.
    GameDataManager::GetInstance().PlayerData().BattleCount = 77;

    LogCapture log;
    RunStep();
    EXPECT_EQ(PlayerData().BattleCount, 0);
    const std::vector<std::filesystem::path> kept = FilesKeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kelvora_test::Describe(kept[0]), unreadable);
    EXPECT_EQ(kelvora_test::ErrorsStartingWith(log, "Failed to load data due to: "), 1);
    EXPECT_EQ(
        kelvora_test::ErrorsStartingWith(log, "The save file " + SavePath().string() + " cannot be read"), 1);

    // The new record is on disk, private, and loads.
    EXPECT_EQ(std::filesystem::status(SavePath()).permissions() & std::filesystem::perms::mask,
              engine::kPrivateFileMode);
    const auto reloaded = JsonService().LoadData<UserDataBlob>("/user-data.json", c.encrypted);
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_EQ(ToJson(*reloaded), ToJson(PlayerData()));
  }
}

TEST_F(PlayerDataServiceTest, UnreadableFilesInTheSameSecondAreAllKept) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Overwrites the record the previous pass saved. The number makes each content distinct, so a
    // kept file replaced by a later one would be missing from the list.
    WriteBytes(SavePath(), "not json " + std::to_string(attempt));
    RunStep();
  }
  std::vector<std::string> contents;
  for (const auto& kept : FilesKeptAside()) contents.push_back(ReadBytes(kept));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"not json 0", "not json 1", "not json 2"}));
}

TEST_F(PlayerDataServiceTest, SceneRequestsAndQuittingWriteTheRecord) {
  RunStep();
  const std::pair<EventID, std::any> events[] = {
      {EventID::EVENT_LOAD_SCENE_REQUEST, std::any(Kelvora::ESceneIndex::EGameScene)},
      {EventID::EVENT_APPLICATION_QUIT, std::any()},
  };
  for (const auto& [event, arg] : events) {
    SCOPED_TRACE(static_cast<int>(event));
    // Raised before each event, so the file is one behind and only a real write makes the counts
    // match: 1 after the first event, 2 after the second.
    ++PlayerData().BattleCount;
    EventController::TriggerEvent(event, arg);
    EXPECT_EQ(UserDataFromJson(ReadBytes(SavePath())).BattleCount, PlayerData().BattleCount);
  }

  // A match's end is saved by the rewards it grants, in one write: not here as well.
  const std::string before = ReadBytes(SavePath());
  // Puts memory one ahead of the file, so a save on game over would change the bytes.
  ++PlayerData().BattleCount;
  EventController::TriggerEvent(EventID::EVENT_GAME_OVER, std::any(true));
  EXPECT_EQ(ReadBytes(SavePath()), before);

  // Once the manager is gone its handlers are gone too.
  GameDataManager::ResetInstance();
  // SetUp cleared the bus, so a count above zero would mean a handler outlived its manager.
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_LOAD_SCENE_REQUEST), 0u);
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_APPLICATION_QUIT), 0u);
}

}  // namespace
