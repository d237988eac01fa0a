#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/SettingsStore.h"
#include "game/build/PlacedShapes.h"
#include "game/build/Shape.h"
#include "game/content/GameContent.h"
#include "game/content/PlayRecordContent.h"
#include "game/core/EventController.h"
#include "game/core/EventSubscription.h"
#include "game/core/OpponentChoice.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/opponent/BotMatchmaking.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/Scenes.h"
#include "game/shell/BattleSpeedControl.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"
#include "tools/ToolScenes.h"
#include "tools/autoplay/ScriptedMoves.h"

namespace {

using Kelvora::ESceneIndex;

// The event log of match 1 with seed 1, as the runner prints it. Any change to the match's flow,
// timings, rewards or the autoplayer's moves changes it; check the new run by hand, then put the
// printed value here.
constexpr const char* kSeedOneMatchOneLog = "0bd0d0e6e2666325";

Kelvora::InitSceneOptions RecordMode(bool record) {
  Kelvora::InitSceneOptions options;
  options.recordMatches = record;
  return options;
}

// One headless run of the real application on the data folder `data`, as `--matches N --seed S
// --data-dir D` makes it; returns what the runner printed.
// `frames`, when given, receives the frames the application ran.
// `record` launches it as `--record` does.
std::vector<std::string> PlayHeadlessIn(
    const std::filesystem::path& data, int matches, std::uint64_t seed, int* frames = nullptr,
    const Kelvora::AutoplayPolicy& policy = Kelvora::AutoplayPolicy::Steady(),
    const std::vector<std::int32_t>& deck = {}, bool record = false,
    const std::function<void(const std::string&)>& onLine = {}) {
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", data.c_str());
  // The reports go where a player's would: beside the record.
  env.Set("KELVORA_ANALYTICS", nullptr);
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  engine::Random::Seed(seed);
  std::vector<std::string> lines;
  {
    engine::ApplicationOptions options;
    options.headless = true;
    engine::Application app(options);
    Kelvora::RegisterScenes(app.world().scenes());
    app.world().scenes().RegisterScene(static_cast<int>(ESceneIndex::EInitScene), "InitScene",
                                       Kelvora::AutoplayedInitScene(
                                           matches,
                                           [&](const std::string& line) {
                                             lines.push_back(line);
                                             if (onLine) onLine(line);
                                           },
                                           1, policy, deck, RecordMode(record)));
    app.world().scenes().LoadScene(static_cast<int>(ESceneIndex::EInitScene));
    // Far more frames than the matches need: the run ends by itself once the last one is over.
    EXPECT_EQ(app.Run(60 * 60 * 30 * matches), 0);
    EXPECT_TRUE(app.world().quitRequested()) << "the matches did not finish";
    if (frames != nullptr) *frames = app.framesRun();
  }
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  return lines;
}

// The same from a fresh data folder.
std::vector<std::string> PlayHeadless(int matches, std::uint64_t seed) {
  kelvora_test::TempDir data;
  return PlayHeadlessIn(data.path(), matches, seed);
}

TEST(MatchAutoplay, PlaysWholeMatchesAndTheSameSeedPlaysTheSameMatch) {
  const std::vector<std::string> first = PlayHeadless(2, 1);
  const std::regex round(
      R"(match [12] round \d+: (Victory|Defeat|Draw) \(\d-\d\), )"
      R"((player's mothership destroyed|enemy mothership destroyed|time ran out) after \d+ s; hull lost: player \d+, enemy \d+)");
  const std::regex end(
      R"(match ([12]): (Victory|Defeat) (\d)-(\d) after \d+ rounds \(event log ([0-9a-f]{16})\), \d+ s of game time)");
  const std::regex rewards(
      R"(match [12] rewards: \d+ gems, \d+ XP, level \d+, \d+ chest cards, \d+ new modules)");
  // The opponent replays a shipped recorded game: it builds, is ready before the countdown ends,
  // and releases drones.
  const std::regex opponent(
      R"(match [12] opponent: .+ \((EASY|MEDIUM|HARD) [+-]\d+\), replaying Record_\S+)");
  const std::regex build(
      R"(match [12] round \d+ build: the enemy placed (\d+), merged \d+ and removed \d+ shapes, )"
      R"(ready after \d+ s; the battle began after (\d+) s of the 30 s countdown)");
  const std::regex battle(
      R"(match [12] round \d+ battle: the enemy released \d+ formations of (\d+) drones in all)");
  int ends = 0;
  int rewarded = 0;
  int destroyed = 0;
  int opponents = 0;
  int placed = 0;
  int earlyBattles = 0;
  int enemyDrones = 0;
  std::string firstLog;
  for (const std::string& line : first) {
    std::smatch parts;
    if (std::regex_match(line, parts, end)) {
      ++ends;
      // Best of three: the winner has two.
      EXPECT_EQ(std::max(std::stoi(parts[3]), std::stoi(parts[4])), 2) << line;
      if (parts[1] == "1") firstLog = parts[5];
    } else if (std::regex_match(line, rewards)) {
      ++rewarded;
    } else if (std::regex_match(line, opponent)) {
      ++opponents;
    } else if (std::regex_match(line, parts, build)) {
      placed += std::stoi(parts[1]);
      earlyBattles += std::stoi(parts[2]) < 30 ? 1 : 0;
    } else if (std::regex_match(line, parts, battle)) {
      enemyDrones += std::stoi(parts[1]);
    } else {
      EXPECT_TRUE(std::regex_match(line, round)) << line;
      if (line.find("destroyed") != std::string::npos) ++destroyed;
    }
  }
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(rewarded, 2) << "the game-over screen paid each match";
  EXPECT_EQ(opponents, 2);
  EXPECT_GT(placed, 0);
  EXPECT_GT(earlyBattles, 0) << "both sides ready before the countdown's end start the battle";
  EXPECT_GT(enemyDrones, 0);
  // Battles are fought, not ended by keys: a hull comes down.
  EXPECT_GT(destroyed, 0);
  EXPECT_GE(first.size(), 2u * 3u);
  EXPECT_EQ(firstLog, kSeedOneMatchOneLog);

  EXPECT_EQ(PlayHeadless(2, 1), first);
}

// The weaker and the stronger player play their own matches to the end, through the same touches.
TEST(MatchAutoplay, EveryPolicyPlaysAWholeMatchOfItsOwn) {
  const std::regex end(
      R"(match 1: (Victory|Defeat) \d-\d after \d+ rounds \(event log ([0-9a-f]{16})\), \d+ s of game time)");
  std::set<std::string> logs;
  for (const std::string& name : Kelvora::AutoplayPolicy::Names()) {
    SCOPED_TRACE(name);
    kelvora_test::TempDir data;
    const std::vector<std::string> lines =
        PlayHeadlessIn(data.path(), 1, 1, nullptr, *Kelvora::AutoplayPolicy::Named(name));
    std::smatch parts;
    const auto last = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return std::regex_match(line, parts, end);
    });
    ASSERT_NE(last, lines.end()) << "no final line";
    logs.insert(parts[2]);
  }
  EXPECT_EQ(logs.size(), 3u) << "each policy made moves of its own";
  EXPECT_FALSE(Kelvora::AutoplayPolicy::Named("expert"));
}

// A chosen deck replaces the seeded one before the first match, and its modules are unlocked.
TEST(MatchAutoplay, AChosenDeckIsTheOnePlayed) {
  kelvora_test::TempDir data;
  // The default deck with its last slot given to a module a new player does not hold.
  const std::vector<std::int32_t> deck = {1, 20, 2, 3, 4, 14};
  PlayHeadlessIn(data.path(), 1, 3, nullptr, Kelvora::AutoplayPolicy::Steady(), deck);
  const nlohmann::json record =
      nlohmann::json::parse(kelvora_test::ReadBytes(data.path() / "user-data.json"));
  EXPECT_EQ(record.at("PlayerDeck").get<std::vector<std::int32_t>>(), deck);
  const auto unlocked = record.at("UnlockedModules").get<std::vector<std::int32_t>>();
  EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), 14), unlocked.end());
}

// At 2x a battle is two whole steps a frame: every step, and so the match, is the one it would
// be at 1x, only shown in fewer frames.
TEST(MatchAutoplay, ABattleAtTwiceTheSpeedIsTheSameBattleInFewerFrames) {
  int normalFrames = 0;
  kelvora_test::TempDir normal;
  const std::vector<std::string> atOne = PlayHeadlessIn(normal.path(), 1, 1, &normalFrames);

  kelvora_test::TempDir fast;
  engine::SettingsStore settings(fast.path());
  settings.SetInt(Kelvora::Shell::BattleSpeedControl::kSettingKey,
                  Kelvora::Shell::BattleSpeedControl::kFastSpeed);
  ASSERT_TRUE(settings.Save().ok);
  int fastFrames = 0;
  const std::vector<std::string> atTwo = PlayHeadlessIn(fast.path(), 1, 1, &fastFrames);

  ASSERT_FALSE(atOne.empty());
  EXPECT_EQ(atTwo, atOne) << "the same rounds, hull losses and event log";
  EXPECT_LT(fastFrames, normalFrames) << "the battles took fewer frames";
  // Not launched to record: no match is recorded.
  EXPECT_FALSE(std::filesystem::exists(normal.path() / "records"));
}

// Launched to record, every match plays all its rounds and leaves a record of each round played,
// named for the autoplayer and its seed; the second match leaves the first one's file as it was.
TEST(MatchAutoplay, RecordedMatchesEachLeaveAWholeRecordOfTheirOwn) {
  kelvora_test::TempDir data;
  const std::filesystem::path records = data.path() / "records";
  const auto files = [&] {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::exists(records)) {
      for (const auto& entry : std::filesystem::directory_iterator(records)) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  std::vector<std::filesystem::path> beforeSecond;
  std::string firstBytes;
  const std::vector<std::string> lines = PlayHeadlessIn(
      data.path(), 2, 3, nullptr, Kelvora::AutoplayPolicy::Steady(), {}, true, [&](const std::string& line) {
        if (!line.starts_with("match 2 round 1:")) return;
        beforeSecond = files();
        if (beforeSecond.size() == 1) firstBytes = kelvora_test::ReadBytes(beforeSecond[0]);
      });
  ASSERT_EQ(beforeSecond.size(), 1u) << "the first match was written when it ended";
  const std::vector<std::filesystem::path> written = files();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(kelvora_test::ReadBytes(beforeSecond[0]), firstBytes);

  const Kelvora::Content::GameContent content = Kelvora::Content::LoadGameContent(engine::ContentRoot());
  const Kelvora::Content::PlayRecordRules rules = Kelvora::Content::MakePlayRecordRules(
      *content.catalogues.ShapesDB.get(), *content.catalogues.DronesDB.get(),
      content.settings.MaxShapeMergeLevel, content.scenes->ships.enemy, content.settings.MaxBattleRounds);
  std::vector<std::size_t> played;
  const std::regex end(R"(match [12]: (Victory|Defeat) \d-\d after (\d+) rounds .*)");
  for (const std::string& line : lines) {
    std::smatch parts;
    if (std::regex_match(line, parts, end)) played.push_back(std::stoul(parts[2]));
  }
  ASSERT_EQ(played.size(), 2u);
  for (std::size_t match = 0; match < 2; ++match) {
    SCOPED_TRACE(written[match]);
    EXPECT_GE(played[match], static_cast<std::size_t>(content.settings.MaxBattleRounds));
    EXPECT_TRUE(std::regex_match(written[match].filename().string(),
                                 std::regex(R"(Record_\d{8}T\d{6}Z-auto-steady-s3(-2)?\.json)")));
    const Kelvora::Drovane::PlayRecordSO record = Kelvora::Content::LoadPlayRecord(written[match], rules);
    EXPECT_EQ(record.RecordName, written[match].stem().string());
    EXPECT_EQ(record.BuildRoundDatas.size(), played[match]);
    EXPECT_EQ(record.BattleRoundDatas.size(), played[match]);
    EXPECT_FALSE(record.BuildRoundDatas[0].ShapeChanges.empty())
        << "the autoplayer builds in its first round";
  }
}

// What one side has built when each battle starts: "round: shape L level at row,column", sorted.
class BattleGrids {
 public:
  explicit BattleGrids(bool enemy)
      : enemy_(enemy),
        phase_(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, Callback::Bind(this, &BattleGrids::OnPhase)) {}
  const std::vector<std::string>& rounds() const { return rounds_; }

 private:
  void OnPhase(const std::any& arg) {
    const auto* phase = std::any_cast<Kelvora::GameplayPhases>(&arg);
    const GameplayManager* match = GameplayManager::Instance();
    if (phase == nullptr || *phase != Kelvora::GameplayPhases::Battle || match == nullptr) return;
    const auto* ship = (enemy_ ? match->enemyShip : match->playerShip).get();
    std::vector<std::string> shapes;
    for (const ::Shape* shape : Kelvora::Drovane::Gameplay::PlacedShapes(*ship)) {
      shapes.push_back(fmt::format("{} L{} at {},{}", shape->ShapeID(), shape->Level(), shape->Coords().first,
                                   shape->Coords().second));
    }
    std::sort(shapes.begin(), shapes.end());
    std::string line = std::to_string(match->CurrentRound()) + ":";
    for (const std::string& shape : shapes) line += " " + shape;
    rounds_.push_back(line);
  }

  bool enemy_;
  std::vector<std::string> rounds_;
  EventSubscription phase_;
};

// A recorded match played back as the opponent builds, round by round, what the recorded player
// built: a challenge against one's own game replays the file the first run wrote.
TEST(MatchAutoplay, AChallengeReplaysTheRecordedMatchRoundByRound) {
  kelvora_test::TempDir data;
  std::vector<std::string> recorded;
  {
    BattleGrids player(false);
    PlayHeadlessIn(data.path(), 1, 5, nullptr, Kelvora::AutoplayPolicy::Steady(), {}, true);
    recorded = player.rounds();
  }
  ASSERT_GE(recorded.size(), 3u);
  ASSERT_GT(recorded[0].size(), 3u) << "the recorded player built in its first round";

  const Kelvora::OpponentChoice before = Kelvora::OpponentChoice::Current();
  Kelvora::OpponentChoice::Current().OwnRecords = true;
  BattleGrids opponent(true);
  PlayHeadlessIn(data.path(), 1, 6);
  Kelvora::OpponentChoice::Current() = before;
  const std::vector<std::string>& replayed = opponent.rounds();
  ASSERT_GE(replayed.size(), 2u);
  for (std::size_t round = 0; round < replayed.size() && round < recorded.size(); ++round)
    EXPECT_EQ(replayed[round], recorded[round]);
  const auto saved = nlohmann::json::parse(kelvora_test::ReadBytes(data.path() / "user-data.json"));
  EXPECT_EQ(saved.at("CurrentBotName"), Kelvora::Drovane::kOwnRecordOpponentName);
}

// One player plays on through two runs: what the matches paid stays in the record, and every
// match leaves its start and its end in the reports.
TEST(MatchAutoplay, ProgressStaysInTheRecordAcrossRunsAndEveryMatchIsReported) {
  kelvora_test::TempDir data;
  struct Progress {
    std::int64_t battles = 0;
    std::int64_t experience = 0;  // levels reached and experience into the next, as one number
    // Gems, and gems turned into talents: the autoplayer spends them between matches, and
    // every level bought counts far above any balance a few matches pay.
    std::int64_t wealth = 0;
    std::string opponent;
    int starts = 0;
    int ends = 0;
    // Module upgrades the autoplayer bought on the Deck page between matches.
    int upgrades = 0;
    int highestMetaLevel = 0;
    int highestTalent = 0;      // talents start at level 1
    std::vector<int> tutorial;  // the screens seen, in the order they opened
  };
  auto read = [&] {
    Progress progress;
    const nlohmann::json record =
        nlohmann::json::parse(kelvora_test::ReadBytes(data.path() / "user-data.json"));
    progress.battles = record.at("BattleCount").get<std::int64_t>();
    progress.experience =
        record.at("XPLevel").get<std::int64_t>() * 1000000 + record.at("CurrentXP").get<std::int64_t>();
    progress.wealth =
        record.at("Currencies").at(static_cast<std::size_t>(Kelvora::CurrencyType::CURRENCY_GEMS));
    for (const nlohmann::json& level : record.at("TalentLevels")) {
      progress.wealth += 1000 * (level.get<int>() - 1);
      progress.highestTalent = std::max(progress.highestTalent, level.get<int>());
    }
    progress.opponent = record.at("CurrentBotName").get<std::string>();
    for (const auto& [id, level] : record.at("ModuleMetaLevel").items())
      progress.highestMetaLevel = std::max(progress.highestMetaLevel, level.get<int>());
    progress.tutorial = record.at("FTUEScreensShown").get<std::vector<int>>();
    std::istringstream lines(kelvora_test::ReadBytes(data.path() / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      const nlohmann::json report = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(report.is_discarded()) << line;
      if (report.is_discarded()) continue;
      progress.starts += report.value("op", "") == "GameStarted" ? 1 : 0;
      progress.ends += report.value("op", "") == "GameFinished" ? 1 : 0;
      progress.upgrades +=
          report.value("op", "") == "Upgrade" && report.value("category", "") == "MODULE" ? 1 : 0;
    }
    return progress;
  };

  // The strongest player, so that five matches against recorded games earn an upgrade.
  PlayHeadlessIn(data.path(), 5, 1, nullptr, Kelvora::AutoplayPolicy::Sharp());
  const Progress first = read();
  EXPECT_EQ(first.battles, 5);
  EXPECT_GT(first.experience, 0);
  EXPECT_GT(first.wealth, 0);
  EXPECT_FALSE(first.opponent.empty());
  EXPECT_EQ(first.starts, 5);
  EXPECT_EQ(first.ends, 5);
  EXPECT_GT(first.upgrades, 0);
  EXPECT_GT(first.highestMetaLevel, 0);
  EXPECT_GT(first.highestTalent, 1);
  // Every screen met and closed once, or the matches would not have gone on: the talents' at the
  // first visit of their page, placement at the first build, unit release at the first battle,
  // merging in a build (the first one already, when a hand deals two equal shapes), and the
  // module upgrade's at the first upgrade on the Deck page.
  EXPECT_EQ(first.tutorial, (std::vector<int>{4, 0, 1, 2, 3}));

  PlayHeadlessIn(data.path(), 5, 2, nullptr, Kelvora::AutoplayPolicy::Sharp());
  const Progress second = read();
  EXPECT_EQ(second.battles, 10);
  EXPECT_GT(second.experience, first.experience);
  EXPECT_GT(second.wealth, first.wealth);
  EXPECT_EQ(second.starts, 10);
  EXPECT_EQ(second.ends, 10);
}

}  // namespace
