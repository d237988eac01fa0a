#include "game/production/EnemySpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneFactory.h"
#include "game/combat/DroneShip.h"
#include "game/combat/DroneShootingBehaviour.h"
#include "game/content/GameContent.h"
#include "game/core/EventController.h"
#include "game/production/EnemyWavesConfig.h"
#include "tests/game/combat/DroneFixture.h"
#include "tests/game/match/MatchFixture.h"

namespace kelvora_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvora::Drovane::EnemySpawnInfo;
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

// The drone templates of a test, its own or the shipped content's. A base made before the match's
// world, so that every drone has gone before its template.
struct WaveTemplates {
  Kelvora::Drovane::DroneBuilder builder;
  std::deque<DroneTemplate> templates;
  Kelvora::Content::GameContent shipped;
};

// A drone made by the spawner, with the game time and the place it was made at.
struct Spawn {
  float at;
  engine::Vec3 position;
  engine::Ref<DroneShip> drone;
};

// The match fixture's ships and controller with an EnemySpawner on the enemy ship, whose drone
// spawn point sits off its centre at (1, -2), playing `config`.
class EnemySpawnerTest : protected WaveTemplates, public MatchFixture {
 protected:
  EnemySpawnerTest() {
    // The authored spacing, and enough rounds for every case of a test to have its own battles.
    SetSpacing(0.2f);
    // Drones that keep the spawner's facing (they do not turn) and fire nothing of their own.
    builder = Kelvora::Drovane::MakeDroneBuilder(
        Kelvora::Drovane::DefaultDroneLook(),
        [](engine::GameObject& drone, const Kelvora::Drovane::ShooterDefinition&) -> DroneShootingBehaviour& {
          return drone.AddComponent<DroneShootingBehaviour>();
        });
    spawnPoint = &enemy->gameObject().CreateChild("DroneSpawnPoint");
    spawnPoint->transform().SetLocalPosition({1.0f, -2.0f, 0.0f});
    enemy->droneSpawnPoint = spawnPoint;
    spawner = &enemy->gameObject().AddComponent<EnemySpawner>();
    spawner->wavesConfig = config;
  }

  // The registry's DroneFormationOffset.
  static void SetSpacing(float spacing) {
    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    settings.MaxShapeMergeLevel = 3;
    settings.ShapesCount = 4;
    settings.MaxBattleRounds = 25;
    settings.DroneFormationOffset = spacing;
    Kelvora::Helper::SOReferenceProvider::Instance()->Configure(settings);
  }

  const DroneTemplate* Template(int id = 1) {
    DroneDefinition definition = TestDrone(id);
    definition.rotationSpeed = 0.0f;
    return &templates.emplace_back(std::move(definition), builder);
  }

  // A new config for the spawner; a routine still running keeps the one it began with.
  void NewConfig() {
    config = std::make_shared<EnemyWavesConfig>();
    spawner->wavesConfig = config;
  }

  // A new config of one wave of `entries` after `timeToStart`, played from `startDelay` into the
  // battle.
  void OneWave(float startDelay, float timeToStart, std::vector<EnemySpawnInfo> entries) {
    NewConfig();
    config->startDelay = startDelay;
    config->drones = {Template()};
    config->_waves = {Wave{timeToStart, std::move(entries)}};
  }

  // Steps `seconds` of game time a frame at a time, noting every drone that appeared in each.
  void Record(float seconds) {
    const float end = Now() + seconds - 0.5f * kFrame;
    while (Now() < end) {
      test.Step();
      for (std::size_t i = 0; i < test.scene().rootCount(); ++i) {
        DroneShip* drone = test.scene().GetRoot(i).GetComponent<DroneShip>();
        if (drone == nullptr || std::find(seen.begin(), seen.end(), drone) != seen.end()) continue;
        seen.emplace_back(drone);
        spawns.push_back({Now(), drone->transform().position(), drone});
      }
    }
  }

  // The times of the drones made since `from`, relative to it.
  std::vector<float> SpawnTimes(float from) const {
    std::vector<float> times;
    for (const Spawn& spawn : spawns) {
      if (spawn.at > from) times.push_back(spawn.at - from);
    }
    return times;
  }
  // The size of every row made since `from`: drones made in one frame are one row.
  std::vector<int> Rows(float from = 0.0f) const {
    std::vector<int> rows;
    float last = -1.0f;
    for (const Spawn& spawn : spawns) {
      if (spawn.at <= from) continue;
      if (spawn.at != last) rows.push_back(0);
      ++rows.back();
      last = spawn.at;
    }
    return rows;
  }

  void ExpectTimes(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(actual[i], expected[i], kSlack) << "drone " << i;
  }

  // Steps into the next build phase, makes both sides ready and steps into its battle; returns
  // the time the battle began.
  float BattleStart() {
    StepUntil([&] { return match->CurrentPhase() == GameplayPhases::Build; });
    match->SetPlayerReady();
    match->SetEnemyReady();
    StepUntil([&] { return match->IsBattleRunning(); });
    return log.phases.back().at;
  }

  std::shared_ptr<EnemyWavesConfig> config = std::make_shared<EnemyWavesConfig>();
  engine::GameObject* spawnPoint = nullptr;
  EnemySpawner* spawner = nullptr;
  std::vector<engine::Ref<DroneShip>> seen;
  std::vector<Spawn> spawns;
};

// The entries run in order, each group after the last one's wait; the factor stretches the
// entries' start delays only.
TEST_F(EnemySpawnerTest, GroupsComeAtTheirEntrysTimesAndTheFactorStretchesOnlyStartDelays) {
  struct Case {
    float subWaveDelayMulti;
    std::vector<float> times;
  };
  // 0.5 before the wave, 0.25 before its first entry; the first entry's three single drones
  // 1.5 apart after its start delay of 0.5; the second entry's drone 1.5 after the third and its
  // start delay of 1 on top.
  const Case cases[] = {
      {1.0f, {1.25f, 2.75f, 4.25f, 6.75f}},
      {2.0f, {1.75f, 3.25f, 4.75f, 8.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subWaveDelayMulti);
    OneWave(0.5f, 0.25f, {{0.5f, 1.5f, 0, 3, 0}, {1.0f, 10.0f, 0, 1, 1}});
    config->subWaveDelayMulti = c.subWaveDelayMulti;
    const float start = BattleStart();
    Record(9.0f);
    ExpectTimes(SpawnTimes(start), c.times);
    EXPECT_EQ(Rows(start), (std::vector<int>{1, 1, 1, 1})) << "a SetCount of 0 counts as 1";
    Destroy(*player);
  }
}

// Each wave releases one row of its own size, so the rows show the order.
TEST_F(EnemySpawnerTest, WavesPlayInOrderAndLoopFromLoopWavesFrom) {
  config->startDelay = 0.25f;
  config->LoopWavesFrom = 1;
  config->drones = {Template()};
  for (int size = 1; size <= 3; ++size) config->_waves.push_back(Wave{0.25f, {{0.25f, 0.25f, 0, 1, size}}});
  const float start = BattleStart();
  Record(6.0f);
  const std::vector<int> rows = Rows(start);
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 6), (std::vector<int>{1, 2, 3, 2, 3, 2}));
}

// A row is centred on the spawn point, DroneFormationOffset apart, every drone an enemy of level 1
// facing the player's ship, its offset its distance across from the ship's centre.
TEST_F(EnemySpawnerTest, ARowIsCentredOnTheSpawnPointWithTheRegistrysSpacing) {
  struct Case {
    int count;
    float spacing;
    bool spawnPoint;
    std::vector<float> offsets;
  };
  const Case cases[] = {
      {4, 0.2f, true, {-0.3f, -0.1f, 0.1f, 0.3f}},
      {3, 0.2f, true, {-0.2f, 0.0f, 0.2f}},
      // A ship without a spawn point sends its drones from its centre.
      {2, 0.5f, false, {-0.25f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.spacing));
    SetSpacing(c.spacing);
    enemy->droneSpawnPoint = c.spawnPoint ? spawnPoint : nullptr;
    OneWave(0.25f, 0.0f, {{0.0f, 100.0f, 0, 1, c.count}});
    const float start = BattleStart();
    Record(0.5f);
    const engine::Vec3 origin = (c.spawnPoint ? spawnPoint->transform() : enemy->transform()).position();
    const engine::Vec3 target = player->transform().position();
    std::vector<float> offsets;
    for (const Spawn& spawn : spawns) {
      if (spawn.at <= start) continue;
      offsets.push_back(spawn.position.x - origin.x);
      EXPECT_FLOAT_EQ(spawn.position.y, origin.y);
      const DroneShip& drone = *spawn.drone;
      EXPECT_EQ(drone.Faction, FactionType::Enemy);
      EXPECT_EQ(drone.Level(), 1);
      // Init's offset is x - ship x; an enemy drone flies the other way, so it keeps it negated.
      EXPECT_NEAR(drone.offsetDistance, -(spawn.position.x - enemy->transform().position().x), 1e-5f);
      const float facing = std::atan2(target.y - spawn.position.y, target.x - spawn.position.x) * 57.29578f;
      EXPECT_NEAR(drone.transform().rotation(), facing, 1e-3f);
      EXPECT_NE(std::find(match->Drones().begin(), match->Drones().end(), &drone), match->Drones().end());
    }
    ASSERT_EQ(offsets.size(), c.offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], c.offsets[i], 1e-5f);
    Destroy(*player);
  }
}

// The end of the round and a scene request stop the waves at once; the next battle plays them
// from the start again, once.
TEST_F(EnemySpawnerTest, RoundEndAndSceneRequestStopTheWavesAndTheNextBattleStartsOver) {
  struct Case {
    const char* name;
    std::function<void()> stop;
  };
  const Case cases[] = {
      {"round end", [&] { Destroy(*player); }},
      {"scene request", [&] { match->ReturnToMenu(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A drone every second from 1 s in; the second wave sends pairs.
    NewConfig();
    config->startDelay = 0.5f;
    config->LoopWavesFrom = 1;
    config->drones = {Template()};
    config->_waves = {Wave{0.25f, {{0.25f, 1.0f, 0, 20, 1}}}, Wave{0.25f, {{0.25f, 1.0f, 0, 20, 2}}}};
    const float first = BattleStart();
    Record(3.5f);
    ExpectTimes(SpawnTimes(first), {1.0f, 2.0f, 3.0f});
    const float stopped = Now();
    c.stop();
    Record(3.0f);
    EXPECT_TRUE(SpawnTimes(stopped).empty()) << ::testing::PrintToString(SpawnTimes(stopped));
    if (match->IsBattleRunning()) Destroy(*player);
    const float second = BattleStart();
    Record(2.5f);
    ExpectTimes(SpawnTimes(second), {1.0f, 2.0f});
    EXPECT_EQ(Rows(second), (std::vector<int>{1, 1}));
    Destroy(*player);
  }
}

// As the game scene's builder would set it up: the waves and drones of content/, from the registry.
TEST_F(EnemySpawnerTest, TheShippedWavesOpenWithTheRowOfTheirFirstEntry) {
  shipped = Kelvora::Content::LoadGameContent(engine::ContentRoot());
  auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  registry->SetSceneContent(shipped.scenes);
  spawner->wavesConfig = registry->SceneContent()->enemyWaves;
  const EnemyWavesConfig& waves = *spawner->wavesConfig;
  const Wave& wave = *waves.GetWave(0);
  const EnemySpawnInfo& entry = wave.EnemySpawnInfos.at(0);
  // A wait of 0 takes a frame.
  const auto wait = [](float seconds) { return seconds > 0.0f ? seconds : kFrame; };
  const float due =
      wait(waves.startDelay) + wait(wave.TimeToStart) + wait(entry.StartDelay * waves.subWaveDelayMulti);
  const float start = BattleStart();
  Record(due + 2.0f * kFrame);
  ASSERT_FALSE(spawns.empty());
  EXPECT_NEAR(SpawnTimes(start).front(), due, kSlack);
  EXPECT_EQ(Rows(start).front(), std::max(entry.SetCount, 1));
  for (const Spawn& spawn : spawns)
    EXPECT_EQ(spawn.drone->DroneID(), waves.GetDroneShip(entry.DroneID)->DroneID());
}

// A path to a battle that skips the round's end restarts the waves rather than playing a second set.
TEST_F(EnemySpawnerTest, ASecondBattleStartReplacesTheRunningWaves) {
  OneWave(0.5f, 0.25f, {{0.25f, 1.0f, 0, 20, 1}});
  const float first = BattleStart();
  Record(1.5f);
  const float again = Now();
  EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, GameplayPhases::Battle);
  Record(3.5f);
  ExpectTimes(SpawnTimes(first), {1.0f, 2.5f, 3.5f, 4.5f});
  ExpectTimes(SpawnTimes(again), {1.0f, 2.0f, 3.0f});
}

// Without a config, waves or drones there is nothing to play: one error for each thing a battle
// finds missing.
TEST_F(EnemySpawnerTest, AMissingConfigOrEmptyListsAreOneErrorEachAndNoDrones) {
  struct Case {
    bool config;
    bool waves;
    bool drones;
  };
  const Case cases[] = {
      {true, false, true}, {true, true, false}, {true, false, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config ? "" : "no config ") + (c.waves ? "" : "no waves ") +
                 (c.drones ? "" : "no drones"));
    NewConfig();
    if (c.drones) config->drones = {Template()};
    if (c.waves) config->_waves = {Wave{0.0f, {{0.0f, 0.5f, 0, 5, 1}}}};
    if (!c.config) spawner->wavesConfig = nullptr;
    LogCapture captured;
    const float start = BattleStart();
    Record(3.0f);
    EXPECT_EQ(captured.Count(LogLevel::Error, "EnemySpawner has no EnemyWavesConfig"), c.config ? 0 : 1);
    EXPECT_EQ(captured.Count(LogLevel::Error, "EnemyWavesConfig has no waves"), c.config && !c.waves ? 1 : 0);
    EXPECT_EQ(captured.Count(LogLevel::Error, "EnemyWavesConfig has no drones"),
              c.config && !c.drones ? 1 : 0);
    EXPECT_TRUE(SpawnTimes(start).empty());
    Destroy(*player);
  }
}

// An empty slot: an error per group, and the entry's groups go on without their waits.
TEST_F(EnemySpawnerTest, AMissingTemplateIsAnErrorPerGroupAndSkipsItsWaits) {
  config->startDelay = 0.5f;
  config->drones = {Template(), nullptr};
  config->_waves = {Wave{0.25f, {{0.25f, 5.0f, 1, 3, 2}, {0.5f, 100.0f, 0, 1, 1}}}};
  LogCapture captured;
  const float start = BattleStart();
  Record(2.0f);
  EXPECT_EQ(captured.Count(LogLevel::Error, "Drone template missing at index 1 in EnemyWavesConfig."), 3);
  ExpectTimes(SpawnTimes(start), {1.5f});
}

// With no ship to send from or no running match whose ship to face, nothing is made.
TEST_F(EnemySpawnerTest, ReleasesWithoutAShipOrAMatchAreSkippedWithAnError) {
  struct Case {
    const char* name;
    std::function<void()> remove;
  };
  const Case cases[] = {
      {"no ship", [&] { spawner->ship = nullptr; }},
      {"no match", [&] { engine::Destroy(match->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two rows, then the wave again from 1.15 s.
    OneWave(0.0f, 0.0f, {{0.0f, 0.5f, 0, 2, 3}});
    c.remove();
    test.Step();
    LogCapture captured;
    EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, GameplayPhases::Battle);
    Record(1.0f);
    EXPECT_EQ(captured.Count(LogLevel::Error, "Drone or Ship reference is null."), 2) << "one a row";
    EXPECT_TRUE(spawns.empty());
    spawner->ship = enemy;
  }
}

}  // namespace
}  // namespace kelvora_test
