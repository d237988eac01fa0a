#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/Scenes.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestWorld.h"
#include "tools/ToolScenes.h"

namespace {

using Kelvora::ESceneIndex;

// The event log of match 1 with seed 1, as the runner prints it. Any change to the match's flow,
// timings, rewards or the autoplayer's moves changes it; check the new run by hand, then put the
// printed value here.
constexpr const char* kSeedOneMatchOneLog = "68d94deb63f907af";

// One headless run of the real application from a fresh data folder, as `--matches N --seed S`
// makes it; returns what the runner printed.
std::vector<std::string> PlayHeadless(int matches, std::uint64_t seed) {
  kelvora_test::TempDir data;
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", data.path().c_str());
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  engine::Random::Seed(seed);
  std::vector<std::string> lines;
  {
    engine::ApplicationOptions options;
    options.headless = true;
    engine::Application app(options);
    Kelvora::RegisterScenes(app.world().scenes());
    app.world().scenes().RegisterScene(
        static_cast<int>(ESceneIndex::EInitScene), "InitScene",
        Kelvora::AutoplayedInitScene(matches, [&](const std::string& line) { lines.push_back(line); }));
    app.world().scenes().LoadScene(static_cast<int>(ESceneIndex::EInitScene));
    // Far more frames than a match needs: the run ends by itself once the last match is over.
    EXPECT_EQ(app.Run(60 * 60 * 30), 0);
    EXPECT_TRUE(app.world().quitRequested()) << "the matches did not finish";
  }
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  return lines;
}

TEST(MatchAutoplay, PlaysWholeMatchesAndTheSameSeedPlaysTheSameMatch) {
  const std::vector<std::string> first = PlayHeadless(2, 1);
  const std::regex round(
      R"(match [12] round \d+: (Victory|Defeat|Draw) \(\d-\d\), )"
      R"((player's mothership destroyed|enemy mothership destroyed|time ran out) after \d+ s; hull lost: player \d+, enemy \d+)");
  const std::regex end(
      R"(match ([12]): (Victory|Defeat) (\d)-(\d) after \d+ rounds \(event log ([0-9a-f]{16})\))");
  int ends = 0;
  int destroyed = 0;
  std::string firstLog;
  for (const std::string& line : first) {
    std::smatch parts;
    if (std::regex_match(line, parts, end)) {
      ++ends;
      // Best of three: the winner has two.
      EXPECT_EQ(std::max(std::stoi(parts[3]), std::stoi(parts[4])), 2) << line;
      if (parts[1] == "1") firstLog = parts[5];
    } else {
      EXPECT_TRUE(std::regex_match(line, round)) << line;
      if (line.find("destroyed") != std::string::npos) ++destroyed;
    }
  }
  EXPECT_EQ(ends, 2);
  // Battles are fought, not ended by keys: the enemy's waves bring a hull down.
  EXPECT_GT(destroyed, 0);
  EXPECT_GE(first.size(), 2u * 3u);
  EXPECT_EQ(firstLog, kSeedOneMatchOneLog);

  EXPECT_EQ(PlayHeadless(2, 1), first);
}

}  // namespace
