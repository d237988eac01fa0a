#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/replay/MatchEventLog.h"
#include "game/replay/MatchReplayPlayer.h"
#include "game/replay/ReplayDataFolder.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayFolder.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/InitScene.h"
#include "game/scenes/Scenes.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestWorld.h"
#include "tools/ToolScenes.h"

namespace {

using Kelvora::ESceneIndex;
using Kelvora::Replays::MatchReplay;
using Kelvora::Replays::MatchReplayPlayer;

// Lines of the match itself, which a replay prints again; the autoplayer's own (upgrades, rewards)
// are left out.
bool IsMatchLine(const std::string& line) {
  return line.rfind("match ", 0) == 0 && line.find(" rewards: ") == std::string::npos;
}

struct LiveRun {
  std::vector<std::string> lines;
  // The match's event log, one event a line.
  std::string eventLog;
  std::vector<std::filesystem::path> replays;
};

// One autoplayed match in the real application on the fresh data folder `data`. With
// `frameLengths`, the application's loop is timed as a window's with frames of those real lengths
// (in turn), not the fixed headless frame.
LiveRun PlayLive(const std::filesystem::path& data, std::uint64_t seed,
                 const std::vector<double>& frameLengths = {}) {
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", data.c_str());
  env.Set("KELVORA_ANALYTICS", "off");
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  engine::Random::Seed(seed);
  LiveRun run;
  {
    engine::ApplicationOptions options;
    options.headless = true;
    double now = 0.0;
    std::size_t frame = 0;
    if (!frameLengths.empty()) {
      options.frameClock = [&] {
        now += frameLengths[frame++ % frameLengths.size()];
        return now;
      };
    }
    engine::Application app(options);
    Kelvora::RegisterScenes(app.world().scenes());
    app.world().scenes().RegisterScene(
        static_cast<int>(ESceneIndex::EInitScene), "InitScene",
        Kelvora::AutoplayedInitScene(1, [&](const std::string& line) { run.lines.push_back(line); }));
    app.world().scenes().LoadScene(static_cast<int>(ESceneIndex::EInitScene));
    EXPECT_EQ(app.Run(60 * 60 * 40), 0);
    EXPECT_TRUE(app.world().quitRequested()) << "the match did not finish";
    if (const auto* log = Kelvora::Replays::MatchEventLog::Instance()) run.eventLog = log->text();
  }
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  std::erase_if(run.lines, [](const std::string& line) { return !IsMatchLine(line); });
  for (const Kelvora::Replays::ReplaySummary& summary : Kelvora::Replays::ListReplays(data / "replays"))
    run.replays.push_back(summary.file);
  return run;
}

struct ReplayRun {
  std::vector<std::string> lines;
  std::vector<std::string> verdict;
  MatchReplayPlayer::State state = MatchReplayPlayer::State::Waiting;
  int divergedAt = -1;
};

// Plays `replay` again headless, as `kelvora --headless --replay FILE` does.
ReplayRun PlayReplay(const MatchReplay& replay) {
  ReplayRun run;
  std::string error;
  std::optional<Kelvora::Replays::ReplayDataFolder> data =
      Kelvora::Replays::ReplayDataFolder::Prepare(replay, error);
  EXPECT_TRUE(data) << error;
  if (!data) return run;
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", data->folder().c_str());
  env.Set("KELVORA_ANALYTICS", "off");
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  {
    engine::ApplicationOptions options;
    options.headless = true;
    options.windowWidth = replay.screenWidth;
    options.windowHeight = replay.screenHeight;
    engine::Application app(options);
    Kelvora::RegisterScenes(app.world().scenes());
    Kelvora::InitSceneOptions init;
    init.replay = replay;
    init.matchLines = [&](const std::string& line) { run.lines.push_back(line); };
    app.world().scenes().RegisterScene(
        static_cast<int>(ESceneIndex::EInitScene), "InitScene",
        [&init](engine::Scene& scene) { Kelvora::BuildInitScene(scene, init); });
    auto* player = static_cast<MatchReplayPlayer*>(nullptr);
    app.world().scenes().LoadScene(static_cast<int>(ESceneIndex::EInitScene));
    EXPECT_EQ(app.Run(60 * 60 * 40), 0);
    player = MatchReplayPlayer::Instance();
    EXPECT_NE(player, nullptr);
    if (player != nullptr) {
      run.state = player->state();
      run.divergedAt = player->divergedAt();
    }
  }
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  return run;
}

// A match played through its window loop, with frames of uneven real length (a 30 Hz display, a
// 144 Hz one, jitter and a half-second hitch), replays headless with the same lines and hashes;
// so does a match of the plain headless loop.
TEST(MatchReplay, AMatchPlaysAgainFromItsReplayWithTheSameLinesAndHashes) {
  const std::vector<std::vector<double>> timings = {
      {},
      {1.0 / 30.0, 1.0 / 144.0, 1.0 / 60.0, 0.021, 0.5, 1.0 / 144.0, 0.013},
  };
  for (const std::vector<double>& frames : timings) {
    SCOPED_TRACE(frames.empty() ? "headless frames" : "window-like frames");
    kelvora_test::TempDir data;
    const LiveRun live = PlayLive(data.path(), 7, frames);
    ASSERT_EQ(live.replays.size(), 1u);
    const MatchReplay replay = Kelvora::Replays::LoadReplay(live.replays.front());
    EXPECT_FALSE(replay.inputs.empty());
    EXPECT_FALSE(replay.checkpoints.empty());
    // The match's last line names the hash the replay keeps as its end's.
    ASSERT_FALSE(live.lines.empty());
    EXPECT_NE(live.lines.back().find(fmt::format("(event log {:016x})", replay.finalEventLogHash)),
              std::string::npos)
        << live.lines.back();

    const ReplayRun again = PlayReplay(replay);
    EXPECT_EQ(again.state, MatchReplayPlayer::State::Verified) << "diverged at step " << again.divergedAt;
    EXPECT_EQ(again.lines, live.lines);
  }
}

// An input moved by one step changes what the match logs at that step: the replay stops at the
// first checkpoint after it.
TEST(MatchReplay, ATamperedReplayDivergesAtTheCheckpointAfterTheMovedInput) {
  kelvora_test::TempDir data;
  const LiveRun live = PlayLive(data.path(), 7);
  ASSERT_EQ(live.replays.size(), 1u);
  MatchReplay replay = Kelvora::Replays::LoadReplay(live.replays.front());

  // A shape dropped on the grid is paid for at once: the release of the first drag that ends in
  // a coin change in the same step.
  std::optional<std::size_t> moved;
  for (std::size_t i = 0; i < replay.inputs.size() && !moved; ++i) {
    const Kelvora::Replays::ReplayInput& input = replay.inputs[i];
    if (input.isKey || input.touch.phase != engine::TouchPhase::Up) continue;
    if (live.eventLog.find(fmt::format("\n{} currency ", input.step)) != std::string::npos) moved = i;
  }
  ASSERT_TRUE(moved) << "no release paid for at once";
  const int step = replay.inputs[*moved].step;
  replay.inputs[*moved].step += 1;
  const int checkpoint = (step + Kelvora::Replays::MatchEventLog::kCheckpointSteps - 1) /
                         Kelvora::Replays::MatchEventLog::kCheckpointSteps *
                         Kelvora::Replays::MatchEventLog::kCheckpointSteps;

  const ReplayRun again = PlayReplay(replay);
  EXPECT_EQ(again.state, MatchReplayPlayer::State::Diverged);
  EXPECT_EQ(again.divergedAt, checkpoint) << "the input was at step " << step;
}

}  // namespace
