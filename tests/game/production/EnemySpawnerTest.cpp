#include "game/production/EnemySpawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvora_test {
namespace {

using Kelvora::Drovane::EnemyWavesConfig;
using Kelvora::Drovane::Wave;
using Kelvora::Drovane::Gameplay::EnemySpawner;

TEST(EnemySpawnerWaveOrder, PlaysEveryWaveOnceThenLoopsFromLoopWavesFrom) {
  struct Case {
    int waves;
    int loopFrom;
    std::vector<int> order;
  };
  const Case cases[] = {
      {3, 1, {0, 1, 2, 1, 2, 1, 2}},
      {3, 0, {0, 1, 2, 0, 1, 2, 0}},
      {3, 2, {0, 1, 2, 2, 2, 2}},
      {1, 0, {0, 0, 0}},
      // Outside the list: the nearest wave.
      {3, 7, {0, 1, 2, 2, 2}},
      {3, -1, {0, 1, 2, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.waves) + " waves, loop from " + std::to_string(c.loopFrom));
    EnemyWavesConfig config;
    config._waves.resize(static_cast<std::size_t>(c.waves), Wave{});
    config.LoopWavesFrom = c.loopFrom;
    EnemySpawner::WaveOrder order(config);
    std::vector<int> played;
    for (std::size_t i = 0; i < c.order.size(); ++i) played.push_back(order.Next());
    EXPECT_EQ(played, c.order);
  }
}

}  // namespace
}  // namespace kelvora_test
