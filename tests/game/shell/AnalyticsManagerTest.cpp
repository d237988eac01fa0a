#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/EventController.h"
#include "game/meta/TalentUpgradeData.h"
#include "game/save/BlobJson.h"
#include "game/save/GameDataManager.h"
#include "game/shell/AnalyticsFileBackend.h"
#include "game/shell/AnalyticsManager.h"
#include "game/shell/AnalyticsMemoryBackend.h"
#include "game/ship/modules/ModuleUpgradeData.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Drovane::TalentUpgradeData;
using Kelvora::Drovane::Gameplay::ModuleUpgradeData;
using Kelvora::Pelliq::GameDataManager;
using Kelvora::Shell::AnalyticsFileBackend;
using Kelvora::Shell::AnalyticsManager;
using Kelvora::Shell::AnalyticsMemoryBackend;
using Kelvora::Shell::AnalyticsReport;

constexpr const char* kPrefix = "Analytics Event: ";

AnalyticsReport MatchReport(const char* op, bool won, Kelvora::Shell::AnalyticsDimensions dimensions) {
  AnalyticsReport report;
  report.op = op;
  report.won = won;
  report.dimensions = std::move(dimensions);
  return report;
}

AnalyticsReport UpgradeReport(const char* category, const char* name, std::int32_t level) {
  AnalyticsReport report;
  report.op = "Upgrade";
  report.category = category;
  report.name = name;
  report.level = level;
  return report;
}

// The analytics lines of the log, in order.
std::vector<std::string> AnalyticsLines(const engine::LogCapture& log) {
  std::vector<std::string> lines;
  for (const engine::LogEntry& entry : log.Entries()) {
    if (entry.level == engine::LogLevel::Info && entry.text.starts_with(kPrefix)) lines.push_back(entry.text);
  }
  return lines;
}

// A reporter on its own object, reporting to memory, over a record whose numbers the test sets.
struct Reporter {
  Reporter() {
    GameDataManager::ResetInstance();
    auto backend = std::make_unique<AnalyticsMemoryBackend>();
    memory = backend.get();
    manager = &world.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    manager->SetBackend(std::move(backend));
  }
  ~Reporter() { GameDataManager::ResetInstance(); }

  static void Progress(std::int32_t xpLevel, std::int32_t battleCount, std::int32_t botLevelMod) {
    Kelvora::SaveSystem::UserDataBlob& record = GameDataManager::GetInstance().PlayerData();
    record.XPLevel = xpLevel;
    record.BattleCount = battleCount;
    record.CurrentBotLevelMod = botLevelMod;
  }

  kelvora_test::TestWorld world;
  AnalyticsManager* manager = nullptr;
  AnalyticsMemoryBackend* memory = nullptr;
};

// Each report's line as the log shows it and what the back end receives, with the record's
// numbers as they are when the event is raised.
TEST(AnalyticsManager, LogsAndSendsEachReportWithTheRecordOfThatMoment) {
  struct Case {
    EventID event;
    std::any arg;
    std::int32_t xpLevel, battleCount, botLevelMod;
    std::string line;
    AnalyticsReport report;
  };
  const Case cases[] = {
      // A new player's first match against a modifier of 2.
      {EventID::EVENT_GAME_STARTED,
       {},
       0,
       1,
       2,
       "Analytics Event: GameStart PlayerXPLevel : 0 || playerBattleCount 1 || enemyMetaLevel 2",
       MatchReport("GameStarted", false, {"0", "1", "2"})},
      {EventID::EVENT_GAME_OVER, std::any(true), 0, 1, 2,
       "Analytics Event: GameOver WIN True || PlayerXPLevel : 0 || playerBattleCount 1 || enemyMetaLevel 2",
       MatchReport("GameFinished", true, {"0", "1", "2"})},
      {EventID::EVENT_GAME_OVER, std::any(false), 4, 17, -1,
       "Analytics Event: GameOver WIN False || PlayerXPLevel : 4 || playerBattleCount 17 || enemyMetaLevel "
       "-1",
       MatchReport("GameFinished", false, {"4", "17", "-1"})},
      // The upgrade texts begin with a space: two after the colon.
      {EventID::EVENT_MODULE_UPGRADED, std::any(ModuleUpgradeData{"Patch Kit", 3}), 0, 0, 0,
       "Analytics Event:  Module Upgrade Event, Patch Kit : 3", UpgradeReport("MODULE", "Patch Kit", 3)},
      {EventID::EVENT_TALENT_UPGRADED, std::any(TalentUpgradeData{"DRONE_HP", 2}), 0, 0, 0,
       "Analytics Event:  Talent Upgrade Event, DRONE_HP : 2", UpgradeReport("TALENT", "DRONE_HP", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Reporter reporter;
    engine::LogCapture log;
    Reporter::Progress(c.xpLevel, c.battleCount, c.botLevelMod);
    EventController::TriggerEvent(c.event, c.arg);
    EXPECT_EQ(AnalyticsLines(log), std::vector<std::string>{c.line});
    EXPECT_EQ(log.Count(engine::LogLevel::Info, c.line), 1);
    EXPECT_EQ(reporter.memory->reports(), std::vector<AnalyticsReport>{c.report});
  }
}

// A payload of another type is not the event: no line, no report, and no failure either.
TEST(AnalyticsManager, IgnoresPayloadsOfTheWrongType) {
  struct Case {
    EventID event;
    std::any arg;
  };
  const Case cases[] = {
      {EventID::EVENT_GAME_OVER, {}},
      {EventID::EVENT_GAME_OVER, std::any(1)},
      {EventID::EVENT_GAME_OVER, std::any(std::string("True"))},
      {EventID::EVENT_MODULE_UPGRADED, {}},
      {EventID::EVENT_MODULE_UPGRADED, std::any(TalentUpgradeData{"DRONE_HP", 2})},
      {EventID::EVENT_MODULE_UPGRADED, std::any(std::string("Patch Kit"))},
      {EventID::EVENT_TALENT_UPGRADED, {}},
      {EventID::EVENT_TALENT_UPGRADED, std::any(ModuleUpgradeData{"Patch Kit", 3})},
      {EventID::EVENT_TALENT_UPGRADED, std::any(2)},
  };
  Reporter reporter;
  engine::LogCapture log;
  for (const Case& c : cases) EventController::TriggerEvent(c.event, c.arg);
  EXPECT_TRUE(AnalyticsLines(log).empty());
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error) + log.CountLevel(engine::LogLevel::Warning), 0);
  EXPECT_TRUE(reporter.memory->reports().empty());
}

// Reporting changes neither the record nor the seeded random sequence, so a seeded run plays
// the same with it; disabled, the reporter hears nothing, and with reports off only the lines stay.
TEST(AnalyticsManager, OnlyReadsAndListensWhileEnabled) {
  Reporter reporter;
  Reporter::Progress(2, 9, 1);
  const std::string before = Kelvora::SaveSystem::ToJson(GameDataManager::GetInstance().PlayerData());
  engine::Random::Seed(42);
  EventController::TriggerEvent(EventID::EVENT_GAME_STARTED, {});
  EventController::TriggerEvent(EventID::EVENT_MODULE_UPGRADED, std::any(ModuleUpgradeData{"Patch Kit", 3}));
  EventController::TriggerEvent(EventID::EVENT_TALENT_UPGRADED, std::any(TalentUpgradeData{"DRONE_HP", 2}));
  EventController::TriggerEvent(EventID::EVENT_GAME_OVER, std::any(true));
  const std::int32_t drawn = engine::Random::Shared().NextNonNegativeInt();
  engine::Random::Seed(42);
  EXPECT_EQ(engine::Random::Shared().NextNonNegativeInt(), drawn);
  EXPECT_EQ(Kelvora::SaveSystem::ToJson(GameDataManager::GetInstance().PlayerData()), before);
  EXPECT_EQ(reporter.memory->reports().size(), 4u);

  reporter.manager->SetEnabled(false);
  EventController::TriggerEvent(EventID::EVENT_GAME_STARTED, {});
  EXPECT_EQ(reporter.memory->reports().size(), 4u);

  reporter.manager->SetEnabled(true);
  reporter.manager->SetBackend(nullptr);
  engine::LogCapture log;
  EventController::TriggerEvent(EventID::EVENT_GAME_STARTED, {});
  EXPECT_EQ(AnalyticsLines(log),
            std::vector<std::string>{
                "Analytics Event: GameStart PlayerXPLevel : 2 || playerBattleCount 9 || enemyMetaLevel 1"});
}

// The boot's reporter lives in the init scene: it hears the menu and the game scene alike and
// appends to analytics.jsonl in the data folder.
TEST(AnalyticsManager, TheBootReportsToTheDataFolderFromEveryScene) {
  kelvora_test::BootWorld boot;
  boot.Boot();
  EventController::TriggerEvent(EventID::EVENT_GAME_STARTED, {});
  boot.Request(Kelvora::ESceneIndex::EGameScene);
  boot.StepUntilFadedOut();
  ASSERT_TRUE(boot.IsLoaded(Kelvora::ESceneIndex::EGameScene));
  EventController::TriggerEvent(EventID::EVENT_TALENT_UPGRADED,
                                std::any(TalentUpgradeData{"MOTHERSHIP_HP", 2}));

  const std::string text = kelvora_test::ReadBytes(boot.data.path() / AnalyticsFileBackend::kFileName);
  EXPECT_NE(text.find(R"("seq":1,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("op":"GameStarted","dimensions":["0","0","0"]})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("seq":2,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("op":"Upgrade","category":"TALENT","name":"MOTHERSHIP_HP","level":2})"),
            std::string::npos)
      << text;
}

// Off, nothing is written anywhere and the log lines stay; a file that cannot be written costs
// one error for the whole run and the game goes on.
TEST(AnalyticsManager, TheBootWithReportsOffOrUnwritableGoesOn) {
  for (const bool off : {true, false}) {
    SCOPED_TRACE(off ? "off" : "unwritable");
    kelvora_test::BootWorld boot;
    // A file in the place of the folder stops writes whoever runs the test.
    const std::filesystem::path blocked = boot.data.path() / "blocked";
    kelvora_test::WriteBytes(blocked, "in the way");
    const std::filesystem::path file = blocked / AnalyticsFileBackend::kFileName;
    boot.env.Set(AnalyticsFileBackend::kEnvironmentVariable, off ? AnalyticsFileBackend::kOff : file.c_str());
    engine::LogCapture log;
    boot.Boot();
    const int errorsAtBoot = log.CountLevel(engine::LogLevel::Error);
    EventController::TriggerEvent(EventID::EVENT_GAME_STARTED, {});
    EventController::TriggerEvent(EventID::EVENT_MODULE_UPGRADED,
                                  std::any(ModuleUpgradeData{"Patch Kit", 1}));
    boot.Request(Kelvora::ESceneIndex::EGameScene);
    boot.StepUntilFadedOut();
    EXPECT_TRUE(boot.IsLoaded(Kelvora::ESceneIndex::EGameScene));
    EventController::TriggerEvent(EventID::EVENT_TALENT_UPGRADED, std::any(TalentUpgradeData{"DRONE_HP", 2}));

    EXPECT_EQ(AnalyticsLines(log).size(), 3u);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error) - errorsAtBoot, off ? 0 : 1);
    EXPECT_FALSE(std::filesystem::exists(boot.data.path() / AnalyticsFileBackend::kFileName));
  }
}

}  // namespace
