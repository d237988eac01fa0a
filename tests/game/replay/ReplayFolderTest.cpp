/*
 * Checks how replays are kept on disk: the names SaveReplay gives, the number of files it keeps,
 * what it does when a write fails, and what ListReplays returns. Tests work in temporary folders,
 * passed as an argument or set through KELVORA_DATA_DIR for calls that name no folder. Order
 * follows the recorded time and match number, so tests choose it through SampleReplay's arguments
 * and never have to wait between saves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/replay/ReplayFolder.h"
#include "tests/game/replay/ReplayFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Kelvora::Replays::ListReplays;
using Kelvora::Replays::ReplaySummary;
using Kelvora::Replays::SaveReplay;
using kelvora_test::SampleReplay;

// "2026-12-25T15:<minute>:<second>Z" for the n-th save, one second apart.
std::string SecondsAfter(int n) {
  // For example n = 59 gives 15:00:59. The minutes stay valid up to n = 3599.
  return fmt::format("2026-12-25T15:{:02}:{:02}Z", n / 60, n % 60);
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator returns entries in no particular order, so they are sorted before
  // comparing.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplayFolder, TheFolderIsInTheDataFolderAndNamesSayWhenAndWhichMatch) {
  kelvora_test::TempDir data;
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", data.path().c_str());
  EXPECT_EQ(Kelvora::Replays::ReplaysFolder(), data.path() / "replays");

  engine::LogCapture log;
  const fs::path first = SaveReplay(SampleReplay("2026-12-25T15:04:34Z", 1));
  // The name is the recorded time without dashes and colons, then "m" and the match number.
  EXPECT_EQ(first, data.path() / "replays" / "20261225T150434Z-m1.json");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Replay saved: " + first.string()));
  // The mask leaves out bits such as set-user-ID, so exactly read and write for the owner (0600)
  // must remain.
  EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
      << "private, like the save: it carries the player's record";
  // The same second and match again (a clock set back, two runs at once): nothing is overwritten.
  const fs::path second = SaveReplay(SampleReplay("2026-12-25T15:04:34Z", 1));
  const fs::path third = SaveReplay(SampleReplay("2026-12-25T15:04:34Z", 1));
  // The first file has no suffix; repeats count from 2.
  EXPECT_EQ(second.filename(), "20261225T150434Z-m1-2.json");
  EXPECT_EQ(third.filename(), "20261225T150434Z-m1-3.json");
  EXPECT_EQ(ListReplays().size(), 3u);
  // Time and match number are equal for all three, so here the suffix decides the order.
  EXPECT_EQ(ListReplays().front().file, third) << "the last written is the newest";
}

TEST(ReplayFolder, SixtySavesKeepTheNewestFiftyAndLeaveOtherFilesAlone) {
  kelvora_test::TempDir folder;
  // Each of these resembles a replay in one way, the first by its extension and the second by its
  // leading time. Neither may be deleted or count towards the fifty.
  kelvora_test::WriteBytes(folder.path() / "notes.json", "{}");
  kelvora_test::WriteBytes(folder.path() / "20261225T150000Z-old.txt", "mine");
  for (int n = 0; n < 60; ++n)
    ASSERT_FALSE(SaveReplay(SampleReplay(SecondsAfter(n), 1), folder.path()).empty());

  std::vector<std::string> expected{"20261225T150000Z-old.txt", "notes.json"};
  // Saves 0 to 9 are the ten that rotation removed, so the names start at second 10.
  for (int n = 10; n < 60; ++n)
    expected.push_back(fmt::format("20261225T15{:02}{:02}Z-m1.json", n / 60, n % 60));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder.path()), expected);
}

TEST(ReplayFolder, RotationOrdersByTimeThenMatchNumberNotByText) {
  kelvora_test::TempDir folder;
  // m10 is written after m9 in the same second; as text it would sort before it.
  for (int match : {9, 10, 11}) SaveReplay(SampleReplay("2026-12-25T15:04:34Z", match), folder.path(), 2);
  // With a limit of 2, the third save pushes out m9. Sorted as text, m10 would come first and be
  // deleted in its place.
  EXPECT_EQ(Names(folder.path()),
            (std::vector<std::string>{"20261225T150434Z-m10.json", "20261225T150434Z-m11.json"}));
}

TEST(ReplayFolder, AFailedWriteIsLoggedAndReturnsNoFile) {
  kelvora_test::TempDir folder;
  // A file where the folder should be.
  const fs::path blocked = folder.path() / "replays";
  // A plain file already has the folder's name, so the folder cannot be created and the write has
  // to fail.
  kelvora_test::WriteBytes(blocked, "not a folder");
  engine::LogCapture log;
  EXPECT_TRUE(SaveReplay(SampleReplay(), blocked).empty());
  // Stops the test without an entry, since the next check reads the last one.
  ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_NE(log.Entries().back().text.find("Could not save the replay " +
                                           (blocked / "20261225T150434Z-m1.json").string()),
            std::string::npos)
      << log.Entries().back().text;

  // A replay that could not be read back is not written either.
  auto broken = SampleReplay();
  // WriteReplay throws for this outcome. SaveReplay has to turn that into a logged error and an
  // empty path, not let it out to its caller.
  broken.result = "Draw";
  EXPECT_TRUE(SaveReplay(broken, folder.path()).empty());
  // Two, because the same capture still holds the error of the blocked folder.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
}

TEST(ReplayFolder, TheListIsNewestFirstAndSkipsABrokenFileNamingIt) {
  kelvora_test::TempDir folder;
  auto defeat = SampleReplay("2026-12-25T15:00:00Z", 4);
  defeat.result = "Defeat";
  defeat.playerScore = 0;
  defeat.enemyScore = 2;
  defeat.opponentTier = 1;
  defeat.opponentLevelModifier = 0;
  defeat.opponentRecord = "";
  // Saved oldest, newest, middle, so neither the order of writing nor its reverse would pass for
  // newest first.
  SaveReplay(defeat, folder.path());
  SaveReplay(SampleReplay("2026-12-26T09:30:00Z", 1), folder.path());
  SaveReplay(SampleReplay("2026-12-25T18:00:00Z", 5), folder.path());
  // By its name this would be the newest of all, so a list that kept it would show it first. Its
  // format and version are right but the other fields are missing.
  const fs::path broken = folder.path() / "20261227T000000Z-m1.json";
  kelvora_test::WriteBytes(broken, "{\"format\": \"kelvora-replay\", \"version\": 1}");

  engine::LogCapture log;
  const std::vector<ReplaySummary> list = ListReplays(folder.path());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].recordedAt, "2026-12-26T09:30:00Z");
  EXPECT_EQ(list[1].recordedAt, "2026-12-25T18:00:00Z");
  EXPECT_EQ(list[2].file, folder.path() / "20261225T150000Z-m4.json");
  EXPECT_EQ(list[2].result, "Defeat");
  EXPECT_EQ(list[2].playerScore, 0);
  EXPECT_EQ(list[2].enemyScore, 2);
  // The label joins tier and level modifier: tier 1 with 0 reads "EASY +0", and the sample's tier
  // 3 with -1 reads "HARD -1". Zero gets a plus sign too.
  EXPECT_EQ(list[2].tierLabel, "EASY +0");
  EXPECT_EQ(list[2].opponentRecord, "");
  EXPECT_EQ(list[0].opponentName, "Nova \"Ace\" K");
  EXPECT_EQ(list[0].tierLabel, "HARD -1");
  EXPECT_EQ(list[0].opponentRecord, "Record_20261225T125725Z-auto-sharp-s13");
  // One broken file gives one warning, and the three good ones are still listed.
  ASSERT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Entries().back().text.starts_with("Skipped the replay " + broken.string() + ": "))
      << log.Entries().back().text;

  EXPECT_TRUE(ListReplays(folder.path() / "none").empty()) << "a missing folder holds none";
}

}  // namespace
