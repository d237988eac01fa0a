/*
 * Runs the game's analytics reporting against real files in temporary folders and reads back what
 * landed on disk. Reports go in as events on the static EventController, an AnalyticsManager
 * living in a test world picks them up, and its file back end writes the lines. The tests share
 * one run helper whose lifetime stands for one run of the game, so most close it in an inner scope
 * before reading the file. They cover line format, numbering, rotation, unwritable targets and
 * permissions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "game/core/BuildVersion.h"
#include "game/core/EventController.h"
#include "game/meta/TalentUpgradeData.h"
#include "game/save/GameDataManager.h"
#include "game/shell/AnalyticsFileBackend.h"
#include "game/shell/AnalyticsManager.h"
#include "game/ship/modules/ModuleUpgradeData.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Drovane::TalentUpgradeData;
using Kelvora::Drovane::Gameplay::ModuleUpgradeData;
using Kelvora::Pelliq::GameDataManager;
using Kelvora::Shell::AnalyticsFileBackend;
using Kelvora::Shell::AnalyticsManager;
using Json = nlohmann::ordered_json;

// A final newline adds no empty entry, so "a\nb\n" gives 2 lines and the size equals the number of
// reports.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(kelvora_test::ReadBytes(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Json is the ordered variant, which keeps keys as parsed, so comparing this list catches a moved
// key as well as a missing or extra one.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// One run of the game's reporter writing to `file`: its own world, manager and file back end.
struct ReportingRun {
  // The reset comes first, so that the run doesn't start on player data left by an earlier one.
  explicit ReportingRun(const std::filesystem::path& file) {
    GameDataManager::ResetInstance();
    auto& manager = world.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    manager.SetBackend(std::make_unique<AnalyticsFileBackend>(file));
  }
  // This body runs before the world member is destroyed, so the reset happens while the manager's
  // world still exists.
  ~ReportingRun() { GameDataManager::ResetInstance(); }

  // Goes through the event bus rather than calling the manager, so the manager's own subscriptions
  // are tested too.
  void Report(EventID event, std::any arg = {}) { EventController::TriggerEvent(event, std::move(arg)); }

  kelvora_test::TestWorld world;
};

// One JSON object per report, in order, keys in the order of the format, nothing but what the
// report carries; the file is the player's own.
TEST(AnalyticsFileBackend, WritesOneLinePerReportInOrder) {
  kelvora_test::TempDir dir;
  const std::filesystem::path file = dir.path() / AnalyticsFileBackend::kFileName;
  {
    ReportingRun run(file);
    Kelvora::SaveSystem::UserDataBlob& record = GameDataManager::GetInstance().PlayerData();
    record.BattleCount = 1;
    record.CurrentBotLevelMod = 2;
    record.UserName = "Private Pilot";
    run.Report(EventID::EVENT_GAME_STARTED);
    run.Report(EventID::EVENT_GAME_OVER, true);
    // The quotes inside the name must be escaped in the file and come back unchanged from the
    // parse.
    run.Report(EventID::EVENT_MODULE_UPGRADED, ModuleUpgradeData{"Patch \"Kit\"", 1});
    run.Report(EventID::EVENT_TALENT_UPGRADED, TalentUpgradeData{"DRONE_HP", 2});
  }

  // `keys` is the complete ordered key list, while `fields` holds just the values known in
  // advance; time, sequence number and build are checked separately.
  struct Expected {
    std::vector<std::string> keys;
    Json fields;
  };
  const std::vector<std::string> envelope = {"t", "seq", "build", "op"};
  // Works on a copy of the envelope: with({"dimensions"}) gives t, seq, build, op, dimensions.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> keys = envelope;
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  const Expected expected[] = {
      {with({"dimensions"}), {{"op", "GameStarted"}, {"dimensions", {"0", "1", "2"}}}},
      {with({"won", "score", "dimensions"}),
       {{"op", "GameFinished"}, {"won", true}, {"score", 0}, {"dimensions", {"0", "1", "2"}}}},
      {with({"category", "name", "level"}),
       {{"op", "Upgrade"}, {"category", "MODULE"}, {"name", "Patch \"Kit\""}, {"level", 1}}},
      {with({"category", "name", "level"}),
       {{"op", "Upgrade"}, {"category", "TALENT"}, {"name", "DRONE_HP"}, {"level", 2}}},
  };
  const std::vector<std::string> lines = Lines(file);
  // Fatal on mismatch, because the loop below indexes `expected` by line number.
  ASSERT_EQ(lines.size(), std::size(expected));
  const std::regex utcMillis(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const Json line = Json::parse(lines[i]);
    EXPECT_EQ(Keys(line), expected[i].keys);
    EXPECT_TRUE(std::regex_match(line["t"].get<std::string>(), utcMillis));
    // Numbering starts at 1 while i starts at 0, so the first line carries 1.
    EXPECT_EQ(line["seq"], i + 1);
    EXPECT_EQ(line["build"], Kelvora::Shell::BuildVersion());
    for (const auto& [key, value] : expected[i].fields.items()) EXPECT_EQ(line[key], value) << key;
    // Searches the raw line, so the player's name is caught in whatever key or value it turns up.
    EXPECT_EQ(lines[i].find("Private Pilot"), std::string::npos);
  }
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::mask,
            engine::kPrivateFileMode);
}

// A second run appends after the first, numbering its own reports from 1.
TEST(AnalyticsFileBackend, AppendsAcrossRuns) {
  kelvora_test::TempDir dir;
  const std::filesystem::path file = dir.path() / AnalyticsFileBackend::kFileName;
  // Each pass destroys its run before the next one opens the same file.
  for (const bool won : {false, true}) {
    ReportingRun run(file);
    run.Report(EventID::EVENT_GAME_STARTED);
    run.Report(EventID::EVENT_GAME_OVER, won);
  }
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "GameStarted"}, {2, "GameFinished"}, {1, "GameStarted"}, {2, "GameFinished"}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Json line = Json::parse(lines[i]);
    EXPECT_EQ(line["seq"], expected[i].first) << lines[i];
    EXPECT_EQ(line["op"], expected[i].second) << lines[i];
  }
  EXPECT_FALSE(Json::parse(lines[1])["won"].get<bool>());
  EXPECT_TRUE(Json::parse(lines[3])["won"].get<bool>());
}

// A line that would take the file past 1 MiB starts a new one; the full file becomes the one
// old file kept, replacing the earlier old one.
TEST(AnalyticsFileBackend, RotatesBeforePassingOneMebibyte) {
  struct Case {
    std::uintmax_t prefill;
    bool rotates;
  };
  // In turn: 400 bytes left, enough for the report; 20 left, fewer than its 24-character time
  // stamp alone; and a file already 5000 over the limit.
  const Case cases[] = {
      {AnalyticsFileBackend::kRotateBytes - 400, false},
      {AnalyticsFileBackend::kRotateBytes - 20, true},
      {AnalyticsFileBackend::kRotateBytes + 5000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefill);
    kelvora_test::TempDir dir;
    const std::filesystem::path file = dir.path() / AnalyticsFileBackend::kFileName;
    const std::filesystem::path older = dir.path() / (std::string(AnalyticsFileBackend::kFileName) + ".1");
    // One byte less than the case asks for, since the newline added on writing makes up the exact
    // size.
    const std::string prefill(c.prefill - 1, 'x');
    kelvora_test::WriteBytes(file, prefill + "\n");
    kelvora_test::WriteBytes(older, "the earlier old file\n");
    {
      ReportingRun run(file);
      run.Report(EventID::EVENT_GAME_STARTED);
    }
    const std::vector<std::string> lines = Lines(file);
    if (c.rotates) {
      // The full file must move over whole, which also shows that the earlier old one is gone.
      EXPECT_EQ(kelvora_test::ReadBytes(older), prefill + "\n");
      ASSERT_EQ(lines.size(), 1u);
    } else {
      EXPECT_EQ(kelvora_test::ReadBytes(older), "the earlier old file\n");
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_LE(std::filesystem::file_size(file), AnalyticsFileBackend::kRotateBytes);
    }
    // The prefill of x's is not JSON, so this parse succeeds just when the report is the last
    // line, rotated or not.
    EXPECT_EQ(Json::parse(lines.back())["op"], "GameStarted");
  }
}

// A file that cannot be written (under a regular file, which stops root too; a FIFO nobody reads,
// which must not hold the game up) loses its reports with one error for the run; the next run
// says so again.
TEST(AnalyticsFileBackend, AnUnwritableFileLogsOneErrorPerRun) {
  kelvora_test::TempDir dir;
  kelvora_test::WriteBytes(dir.path() / "file", "in the way");
  const std::filesystem::path fifo = dir.path() / "fifo";
  // Opening a FIFO for writing normally blocks until a reader comes, so a back end that waited
  // would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::filesystem::path& file : {dir.path() / "file" / AnalyticsFileBackend::kFileName, fifo}) {
    // The second pass shows that the limit of one error belongs to the run and not to the process.
    for (int runs = 1; runs <= 2; ++runs) {
      SCOPED_TRACE(file.string());
      // Declared before the run, so the capture is in place while the back end is built and
      // outlives it.
      engine::LogCapture log;
      ReportingRun run(file);
      run.Report(EventID::EVENT_GAME_STARTED);
      run.Report(EventID::EVENT_GAME_OVER, false);
      run.Report(EventID::EVENT_TALENT_UPGRADED, TalentUpgradeData{"DRONE_HP", 2});
      const std::vector<engine::LogEntry> entries = log.Entries();
      ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
      for (const engine::LogEntry& entry : entries) {
        if (entry.level != engine::LogLevel::Error) continue;
        EXPECT_NE(entry.text.find(file.string()), std::string::npos) << entry.text;
      }
    }
  }
}

// Missing folders above the named file are made, private as the data folder's are.
TEST(AnalyticsFileBackend, MakesTheFoldersAboveTheFile) {
  kelvora_test::TempDir dir;
  // Two levels are missing, so making just the direct parent would not be enough.
  const std::filesystem::path file = dir.path() / "reports" / "kelvora" / AnalyticsFileBackend::kFileName;
  {
    ReportingRun run(file);
    run.Report(EventID::EVENT_GAME_STARTED);
  }
  EXPECT_EQ(Lines(file).size(), 1u);
  // Compared for equality over all mode bits, so access for group or others fails as surely as a
  // missing owner bit.
  EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions() & std::filesystem::perms::mask,
            std::filesystem::perms::owner_all);
}

}  // namespace
