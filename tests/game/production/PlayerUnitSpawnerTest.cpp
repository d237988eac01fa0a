#include "game/production/PlayerUnitSpawner.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/EventController.h"
#include "tests/game/production/ProductionFixture.h"

namespace kelvora_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvora::GameplayPhases;
using Kelvora::Drovane::DroneTemplate;
using Kelvora::Drovane::ProductionSettings;

constexpr const char* kMaxLimit = "Max limit reached";

class PlayerUnitSpawnerTest : public ProductionFixture {};

struct CapCase {
  const char* name;
  std::vector<float> caps;  // one unit bay of drone 1 each
  bool aggregated;
  bool autoSpawn;
  int allotments;
  int waiting;  // on the card afterwards
  int queued;
  int refused;  // "Max limit reached" shown
};

void PrintTo(const CapCase& c, std::ostream* out) {
  *out << c.name;
}

class PlayerUnitSpawnerCapTest : public ProductionFixture, public ::testing::WithParamInterface<CapCase> {};

// Allotments from real unit bays on the player's ship, against the caps the producer took at the
// battle's start.
TEST_P(PlayerUnitSpawnerCapTest, AllotmentsStopAtTheCapOfTheirDroneType) {
  const CapCase& c = GetParam();
  ProductionSettings settings = content.settings;
  settings.useAggregatedMaxPopCap = c.aggregated;
  settings.autoSpawnUnits = c.autoSpawn;
  settings.burstSpawn = !c.autoSpawn;
  // The queue is not to release anything during the case.
  settings.SpawnDelay = 100.0f;
  AddProduction(settings);
  std::vector<Module_Test*> bays;
  for (float cap : c.caps) bays.push_back(&AddUnit(*player, 1, cap, 100.0f));
  StartBattle();
  Allot(*bays.front(), c.allotments);
  EXPECT_EQ(Waiting(1), c.waiting);
  EXPECT_EQ(producer->QueuedCount(), c.queued);
  EXPECT_EQ(FloatingTexts(kMaxLimit).size(), static_cast<std::size_t>(c.refused));
}

INSTANTIATE_TEST_SUITE_P(Caps, PlayerUnitSpawnerCapTest,
                         ::testing::Values(CapCase{"Cap3", {3}, true, false, 4, 3, 0, 1},
                                           CapCase{"Caps2And3Added", {2, 3}, true, false, 6, 5, 0, 1},
                                           CapCase{"Caps2And3TheLarger", {2, 3}, false, false, 4, 3, 0, 1},
                                           // The first drone of a type passes without a test, then counts
                                           // above a cap of 0 and never reaches the card.
                                           CapCase{"Cap0", {0}, true, false, 2, 0, 0, 1},
                                           CapCase{"QueueMode", {2}, true, true, 3, 0, 2, 1}),
                         [](const ::testing::TestParamInfo<CapCase>& param) {
                           return std::string(param.param.name);
                         });

// With the cap on waiting drones only, a release makes room for as many again; counting the
// drones in the field too, room comes back only as they die.
TEST_F(PlayerUnitSpawnerTest, AReleaseOrADeathMakesRoomAsTheCapCounts) {
  ProductionSettings settings = content.settings;
  settings.maxCapOnlyCards = false;
  AddProduction(settings);
  Module_Test& bay = AddUnit(*player, 1, 3, 100.0f);
  StartBattle();
  Allot(bay, 3);
  TapThroughBus(1);
  ASSERT_EQ(producer->SpawnedDrones().size(), 3u);
  Allot(bay, 1);
  EXPECT_EQ(Waiting(1), 0);
  EXPECT_EQ(FloatingTexts(kMaxLimit).size(), 1u);
  DroneShip& dying = *producer->SpawnedDrones().front();
  Kill(dying);
  // A hit on the wreck before it goes is no second death.
  dying.healthHandler->TakeDamage(100.0f, dying.transform().position(), 0.0f);
  Allot(bay, 2);
  EXPECT_EQ(Waiting(1), 1) << "one death, one more drone";
}

TEST_F(PlayerUnitSpawnerTest, WithTheCapOnCardsOnlyAReleaseMakesRoomForAsManyAgain) {
  AddProduction();
  Module_Test& bay = AddUnit(*player, 1, 3, 100.0f);
  StartBattle();
  Allot(bay, 4);
  EXPECT_EQ(Waiting(1), 3);
  EXPECT_EQ(FloatingTexts(kMaxLimit).size(), 1u);
  TapThroughBus(1);
  // Long enough for the first message to have gone.
  test.StepSeconds(2.0f);
  ASSERT_TRUE(FloatingTexts(kMaxLimit).empty());
  Allot(bay, 4);
  EXPECT_EQ(Waiting(1), 3);
  EXPECT_EQ(producer->SpawnedDrones().size(), 3u);
  EXPECT_EQ(FloatingTexts(kMaxLimit).size(), 1u);
}

TEST_F(PlayerUnitSpawnerTest, TheCapMessageIsRedAtTheModule) {
  AddProduction();
  Module_Test& bay = AddUnit(*player, 1, 1, 100.0f);
  StartBattle();
  Allot(bay, 2);
  const auto shown = FloatingTexts(kMaxLimit);
  ASSERT_EQ(shown.size(), 1u);
  // Red; the text fades as it rises.
  const engine::Color colour = shown.front()->text->color();
  EXPECT_EQ((engine::Color{colour.r, colour.g, colour.b, 1.0f}), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(shown.front()->transform().position(), bay.transform().position());
}

struct FormationCase {
  const char* name;
  int count;
  int max;
  std::vector<engine::Vec2> offsets;  // in units of (dx, dy) from the spawn point
};

void PrintTo(const FormationCase& c, std::ostream* out) {
  *out << c.name;
}

class PlayerUnitSpawnerFormationTest : public ProductionFixture,
                                       public ::testing::WithParamInterface<FormationCase> {};

// A tap releases the card's drones at once, in centred rows at the player's drone spawn point,
// later rows behind the first, and announces the release once.
TEST_P(PlayerUnitSpawnerFormationTest, ATapReleasesCentredRowsAtTheSpawnPoint) {
  const FormationCase& c = GetParam();
  constexpr float kDx = 0.8f;
  constexpr float kDy = 0.7f;
  DroneDefinition definition = TestDrone(1);
  definition.MaxDronePerFormation = c.max;
  definition.DroneFormationOffset = kDx;
  definition.DroneFormationOffsetY = kDy;
  const DroneTemplate& drone = Template(definition);
  Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().ModuleMetaLevel[kUnitShape] = 2;
  AddProduction();
  Module_Test& bay = AddUnit(*player, 1, 10, 100.0f);
  StartBattle();
  for (int i = 0; i < c.count; ++i) producer->AllotNewDrone(&drone, bay);
  test.StepSeconds(0.5f);
  ASSERT_EQ(Waiting(1), 0) << "the bay's own drone has no card";
  std::vector<std::tuple<const DroneTemplate*, int, int>> releases;
  engine::Connection heard =
      producer->OnUnitSpawns.Connect([&](const DroneTemplate& released, int count, int level) {
        releases.emplace_back(&released, count, level);
      });
  UICardHolder* card = nullptr;
  for (const SpawnData& data : producer->SpawnDatas()) {
    if (data.Drone == &drone) card = data.CardHolder.get();
  }
  ASSERT_NE(card, nullptr);
  EventController::TriggerEvent(EventID::EVENT_MODULE_CARD_CLICKED, std::any(card));

  ASSERT_EQ(releases.size(), 1u);
  EXPECT_EQ(std::get<0>(releases[0]), &drone);
  EXPECT_EQ(std::get<1>(releases[0]), c.count);
  EXPECT_EQ(std::get<2>(releases[0]), 2) << "the drones take the bay's meta level";
  const engine::Vec3 origin = player->droneSpawnPoint->transform().position();
  const auto& spawned = producer->SpawnedDrones();
  ASSERT_EQ(spawned.size(), c.offsets.size());
  for (std::size_t i = 0; i < spawned.size(); ++i) {
    const engine::Vec3 at = spawned[i]->transform().position();
    EXPECT_NEAR(at.x, origin.x + c.offsets[i].x * kDx, 1e-4f) << "drone " << i;
    EXPECT_NEAR(at.y, origin.y + c.offsets[i].y * kDy, 1e-4f) << "drone " << i;
    EXPECT_EQ(spawned[i]->Level(), 2);
    EXPECT_EQ(spawned[i]->Faction, FactionType::Player);
  }
  EXPECT_EQ(card->cardText->text, "0");
}

INSTANTIATE_TEST_SUITE_P(
    Formations, PlayerUnitSpawnerFormationTest,
    ::testing::Values(FormationCase{"SevenInRowsOfThree",
                                    7,
                                    3,
                                    {{-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {0, -2}}},
                      FormationCase{"FourInOneRow", 4, 4, {{-1.5f, 0}, {-0.5f, 0}, {0.5f, 0}, {1.5f, 0}}},
                      FormationCase{"OneRowOfFive", 5, 5, {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}}},
                      FormationCase{"One", 1, 5, {{0, 0}}}),
    [](const ::testing::TestParamInfo<FormationCase>& param) { return std::string(param.param.name); });

// What the producer ignores: taps outside battles or on empty cards, landings and cycles after
// the round's end, anything after the game's end.
TEST_F(PlayerUnitSpawnerTest, NothingIsAllottedOrReleasedOutsideABattle) {
  ProductionSettings settings = content.settings;
  // An indicator still in flight when the round ends, landing before the next build phase.
  settings.indicatorMoveDuration = 1.0f;
  AddProduction(settings);
  Module_Test& bay = AddUnit(*player, 1, 10, 100.0f);
  std::vector<int> released;
  engine::Connection heard = producer->OnUnitSpawns.Connect(
      [&](const DroneTemplate&, int count, int) { released.push_back(count); });
  StartBattle();
  // A long build phase next.
  match->settings.buildPhaseDuration = 60.0f;

  // A tap on a card with none waiting, then a release, then a tap on the emptied card.
  TapThroughBus(1);
  EXPECT_TRUE(released.empty());
  Allot(bay, 2);
  TapThroughBus(1);
  TapThroughBus(1);
  EXPECT_EQ(released, (std::vector<int>{2}));

  // An indicator that lands after the round's end, and a cycle after it.
  producer->AllotNewDrone(bay.Drone(), bay);
  EndBattle();
  EXPECT_EQ(Card(1), nullptr) << "the round's end removes the cards";
  producer->AllotNewDrone(bay.Drone(), bay);
  test.StepSeconds(1.2f);
  ASSERT_NE(match->CurrentPhase(), GameplayPhases::Build) << "the landing is to come before the build phase";
  EXPECT_EQ(Card(1), nullptr);
  EXPECT_EQ(producer->DroneCount(1), 0);
  EXPECT_TRUE(FloatingTexts(kMaxLimit).empty());

  // A tap in the build phase (the caps of the last battle still hold).
  ASSERT_GT(test.StepUntil([&] { return match->CurrentPhase() == GameplayPhases::Build; }, 600), 0);
  Allot(bay, 2);
  ASSERT_EQ(match->CurrentPhase(), GameplayPhases::Build);
  ASSERT_EQ(Waiting(1), 2);
  TapThroughBus(1);
  EXPECT_EQ(Waiting(1), 2);

  // After the game's end.
  EventController::TriggerEvent(EventID::EVENT_GAME_OVER, std::any(false));
  EXPECT_EQ(Card(1), nullptr);
  producer->AllotNewDrone(bay.Drone(), bay);
  test.StepSeconds(3.5f);
  EXPECT_EQ(Card(1), nullptr);
  EXPECT_EQ(producer->DroneCount(1), 0);
  EXPECT_EQ(released, (std::vector<int>{2}));
}

// Without the opponent's ship there is no battle to send drones into.
TEST_F(PlayerUnitSpawnerTest, AReleaseWithoutAShipIsLoggedAndNotAnnounced) {
  match->enemyShip.reset();
  AddProduction();
  Module_Test& bay = AddUnit(*player, 1, 10, 100.0f);
  int announced = 0;
  engine::Connection heard =
      producer->OnUnitSpawns.Connect([&](const DroneTemplate&, int, int) { ++announced; });
  StartBattle();
  Allot(bay, 1);
  ASSERT_EQ(Waiting(1), 1);
  LogCapture log;
  TapThroughBus(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Drone or Ship reference is null."), 1);
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(PlayerDrones(), 0);
}

// An allotment whose card is gone (destroyed under the producer) makes it again.
TEST_F(PlayerUnitSpawnerTest, AnAllotmentWithoutACardMakesIt) {
  AddProduction();
  Module_Test& bay = AddUnit(*player, 2, 10, 100.0f);
  StartBattle();
  ASSERT_NE(Card(2), nullptr);
  engine::Destroy(Card(2)->gameObject());
  test.Step();
  ASSERT_EQ(Card(2), nullptr);
  Allot(bay, 2);
  ASSERT_NE(Card(2), nullptr);
  EXPECT_EQ(Waiting(2), 2);
  EXPECT_EQ(Card(2)->cardText->text, "2");
}

// Without burstSpawn a tap queues the card's drones, which leave one every SpawnDelay of game
// time at the ship's spawn point, spread by DronSpawnRange, with the bay's level; a stopped
// clock releases none.
TEST_F(PlayerUnitSpawnerTest, TheQueueReleasesOneDroneEverySpawnDelayOfGameTime) {
  ProductionSettings settings = content.settings;
  settings.burstSpawn = false;
  Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().ModuleMetaLevel[kUnitShape] = 3;
  AddProduction(settings);
  Module_Test& bay = AddUnit(*player, 1, 8, 100.0f);
  StartBattle();
  Allot(bay, 8);
  ASSERT_EQ(Waiting(1), 8);

  test.time().SetTimeScale(0.0f);
  TapThroughBus(1);
  EXPECT_EQ(producer->QueuedCount(), 8);
  test.Step(120);
  EXPECT_EQ(PlayerDrones(), 0);

  test.time().SetTimeScale(1.0f);
  const engine::Vec3 origin = player->droneSpawnPoint->transform().position();
  const float range = Kelvora::Helper::SOReferenceProvider::Instance()->DronSpawnRange();
  std::size_t seen = 0;
  int frames = 0;
  while (producer->QueuedCount() > 0 && frames < 600) {
    test.Step();
    ++frames;
    const auto& spawned = producer->SpawnedDrones();
    // Each new drone is looked at in the frame it came, before it moves.
    for (; seen < spawned.size(); ++seen) {
      const engine::Vec3 at = spawned[seen]->transform().position();
      EXPECT_LE(std::abs(at.x - origin.x), range + 1e-4f) << "drone " << seen;
      EXPECT_NEAR(at.y, origin.y, 1e-4f) << "drone " << seen;
      EXPECT_EQ(spawned[seen]->Level(), 3);
    }
  }
  EXPECT_EQ(seen, 8u);
  // 0.125 s apart, each wait a whole number of 1/60 s frames.
  EXPECT_NEAR(Seconds(frames), 1.0f, 0.1f);
}

}  // namespace
}  // namespace kelvora_test
