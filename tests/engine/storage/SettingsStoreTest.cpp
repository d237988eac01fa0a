/*
 * Exercises SettingsStore against real files: values set in memory reach disk through Save, and a
 * new store on the same folder reads them back. The fixture points the engine's data folder into a
 * temporary one, so stores built with or without a folder argument use the same file. The tests
 * also cover the file's permissions, files that cannot be read as settings, and a save that cannot
 * succeed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

fs::perms ModeOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

std::vector<fs::path> CorruptCopies(const fs::path& folder) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and settings.json itself is not counted.
    if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
      copies.push_back(entry.path());
  }
  return copies;
}

struct SettingsStoreTest : ::testing::Test {
  kelvora_test::TempDir dir;
  kelvora_test::EnvGuard env;
  // Members are built in the order declared: folder needs dir, and file needs folder.
  fs::path folder = dir.path() / "data";
  fs::path file = folder / "settings.json";
  void SetUp() override { env.Set("KELVORA_DATA_DIR", folder.c_str()); }
};

TEST_F(SettingsStoreTest, SavedValuesSurviveARestartAndOnlySavedOnesDo) {
  {
    // The inner block ends this store before the next one opens the file, which plays the part of
    // a restart. "Unsaved" is set after Save, so it must be missing later.
    engine::SettingsStore store;
    EXPECT_EQ(store.filePath(), file);
    EXPECT_FALSE(store.HasKey("KEY"));
    EXPECT_EQ(store.GetString("KEY", "none"), "none");
    store.SetString("KEY", "q83vEjRWeJCrze8SNFZ4kA==");
    store.SetString("IV", "");
    store.SetInt("BattleCount", -42);
    store.SetFloat("Volume", 0.1f);
    store.SetInt("Whole", 3);
    store.SetString("Gone", "soon");
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save().ok);
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetString("Unsaved", "lost on restart");
  }
  EXPECT_EQ(ModeOf(file), engine::kPrivateFileMode);
  // The float 0.1f widened to a double would print as 0.10000000149011612, so finding "0.1," shows
  // that the digits are chosen for a float.
  EXPECT_NE(engine::ReadFile(file)->find("\"Volume\": 0.1,"), std::string::npos) << "decimals stay short";

  engine::SettingsStore restarted;
  // Keys come back sorted, not in the order they were set.
  EXPECT_EQ(restarted.Keys(),
            (std::vector<std::string>{"BattleCount", "Gone", "IV", "KEY", "Volume", "Whole"}));
  EXPECT_EQ(restarted.GetString("KEY"), "q83vEjRWeJCrze8SNFZ4kA==");
  EXPECT_TRUE(restarted.HasKey("IV"));
  EXPECT_EQ(restarted.GetString("IV", "fallback"), "");
  EXPECT_EQ(restarted.GetInt("BattleCount"), -42);
  EXPECT_EQ(restarted.GetFloat("Volume"), 0.1f);
  // Only a whole number widens to a decimal. The other mismatched reads below return the caller's
  // fallback and convert nothing.
  EXPECT_EQ(restarted.GetFloat("Whole"), 3.0f) << "a whole number reads as a decimal";
  EXPECT_EQ(restarted.GetInt("Volume", 7), 7) << "a decimal is not a whole number";
  EXPECT_EQ(restarted.GetString("BattleCount", "text"), "text");
  EXPECT_EQ(restarted.GetInt("KEY", -1), -1);
  EXPECT_FALSE(restarted.HasKey("Unsaved"));
  EXPECT_FALSE(restarted.HasUnsavedChanges());

  restarted.DeleteKey("Gone");
  restarted.SetInt("BattleCount", 5);
  ASSERT_TRUE(restarted.Save().ok);
  engine::SettingsStore again;
  EXPECT_FALSE(again.HasKey("Gone"));
  EXPECT_EQ(again.GetInt("BattleCount"), 5);
  again.DeleteAll();
  ASSERT_TRUE(again.Save().ok);
  EXPECT_TRUE(engine::SettingsStore(folder).Keys().empty());
}

TEST_F(SettingsStoreTest, SavingMakesAnOpenFileOwnerOnly) {
  fs::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store reads it.
  std::ofstream(file) << R"({"KEY": "abc", "Level": 4})";
  fs::permissions(
      file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  engine::SettingsStore store(folder);
  EXPECT_EQ(store.GetString("KEY"), "abc");
  // No value was set since loading, yet this save must still tighten the file's mode.
  ASSERT_TRUE(store.Save().ok);
  EXPECT_EQ(ModeOf(file), engine::kPrivateFileMode);
  EXPECT_EQ(engine::SettingsStore(folder).GetInt("Level"), 4);
}

TEST_F(SettingsStoreTest, ACorruptFileIsLoggedKeptAsideAndReplacedByEmptySettings) {
  const std::vector<std::string> corrupt{
      "{\"KEY\": \"abc\"",                 // cut short
      "[\"KEY\", \"abc\"]",                // not an object
      "{\"KEY\": \"abc\", \"On\": true}",  // a kind of value settings do not hold
      "{\"Big\": 12345678901}",            // beyond a whole number's range
      "{\"Nothing\": null}",
      "",
  };
  // Each of these is kept aside as it was, without being read whole or waited on.
  std::vector<kelvora_test::HostileFile> unusable = kelvora_test::HostileFiles();
  for (const std::string& text : corrupt) {
    // The lambda refers to the string inside corrupt. That is why the loop takes references and
    // corrupt must outlive unusable; a copy made per pass would be gone when make runs.
    unusable.push_back(
        {text.c_str(), [&text](const fs::path& path) { kelvora_test::WriteBytes(path, text); }});
  }
  for (const kelvora_test::HostileFile& c : unusable) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make(file);
    // Taken before the store exists, because its constructor already moves the file aside.
    const std::string before = kelvora_test::Describe(file);

    // The capture has to start before the store is built, since the error is logged during
    // loading.
    engine::LogCapture log;
    engine::SettingsStore store;
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    const std::string line = log.Entries().back().text;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;

    const std::vector<fs::path> copies = CorruptCopies(folder);
    // An assertion that stops the test, because copies[0] is used next.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(kelvora_test::Describe(copies[0]), before) << "the unreadable file is kept as it was";
    EXPECT_NE(line.find(copies[0].string()), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(file));

    store.SetString("KEY", "fresh");
    ASSERT_TRUE(store.Save().ok);
    // Opening the newly saved file must not set another copy aside, so the count stays at one.
    EXPECT_EQ(engine::SettingsStore().GetString("KEY"), "fresh");
    EXPECT_EQ(CorruptCopies(folder).size(), 1u);
  }
}

TEST_F(SettingsStoreTest, AFailedSaveIsLoggedAndKeepsTheValues) {
  fs::create_directories(dir.path());
  // A regular file stands at the folder's path, so settings.json cannot be made below it.
  std::ofstream(folder) << "a file where the folder should be";
  engine::LogCapture log;
  engine::SettingsStore store;
  store.SetInt("Level", 2);
  const engine::FileWriteResult result = store.Save();
  EXPECT_FALSE(result.ok);
  // The capture covers both opening and saving, so exactly one error may come from the two
  // together.
  ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_NE(log.Entries().back().text.find(file.string()), std::string::npos) << log.Entries().back().text;
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("Level"), 2);
}

}  // namespace
