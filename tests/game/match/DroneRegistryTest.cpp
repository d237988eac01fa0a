/*
 * Checks how the match keeps and ticks its registered drones. The registry is a list that may hold
 * a drone more than once, and a frame's tick works on a copy of it. Destroyed drones leave an
 * empty entry behind until the registry is cleared, which happens at build start and on the return
 * to the menu.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/combat/DroneShip.h"
#include "game/match/GameplayManager.h"
#include "tests/game/match/MatchFixture.h"

namespace kelvora_test {
namespace {

using Kelvora::Drovane::Gameplay::DroneShip;

// Counts its ticks and keeps the time step of each; `onTick` runs inside the tick.
class TestDrone : public DroneShip {
 public:
  // The step is recorded before the callback runs, so the tick already counts while onTick changes
  // the registry.
  void CustomUpdate(float deltaTime) override {
    deltas.push_back(deltaTime);
    if (onTick) onTick();
  }
  int ticks() const { return static_cast<int>(deltas.size()); }

  std::vector<float> deltas;
  std::function<void()> onTick;
};

class DroneRegistryTest : public MatchFixture {
 protected:
  DroneRegistryTest() {
    test.Step();  // the match starts with an empty registry
  }

  // The drone is created but not registered, so the match does not tick it yet.
  TestDrone& Spawn() { return test.CreateObject("Drone").AddComponent<TestDrone>(); }
  // Spawns a drone and registers it `times` times.
  TestDrone& SpawnRegistered(int times = 1) {
    TestDrone& drone = Spawn();
    for (int i = 0; i < times; ++i) match->RegisterDrone(&drone);
    return drone;
  }
};

TEST_F(DroneRegistryTest, EveryEntryIsTickedOnceAFrameWithTheScaledStep) {
  TestDrone& twice = SpawnRegistered(2);
  TestDrone& once = SpawnRegistered();
  test.Step();
  // Duplicates are kept: a drone registered twice is ticked twice in the same frame.
  EXPECT_EQ(twice.ticks(), 2);
  EXPECT_EQ(once.ticks(), 1);
  EXPECT_EQ(match->Drones().size(), 3u);

  // Removes one of the two entries, leaving the drone registered once.
  match->DeregisterDrone(&twice);
  match->DeregisterDrone(&Spawn());  // never registered: nothing to remove
  test.time().SetTimeScale(0.5f);
  test.Step();
  test.time().SetTimeScale(1.0f);
  EXPECT_EQ(twice.ticks(), 3) << "one entry is left";
  EXPECT_EQ(match->Drones().size(), 2u);
  // Two full steps from the first frame, one per entry, then one half step from the second.
  EXPECT_EQ(twice.deltas, (std::vector<float>{kFrame, kFrame, 0.5f * kFrame}));
  EXPECT_EQ(once.deltas, (std::vector<float>{kFrame, 0.5f * kFrame}));
}

TEST_F(DroneRegistryTest, DronesRegisteredOrRemovedDuringTheTickWaitForTheNextFrame) {
  TestDrone& spawner = SpawnRegistered();
  TestDrone& later = SpawnRegistered();
  TestDrone* spawned = nullptr;
  spawner.onTick = [&] {
    // The spawner ticks again in the second frame; without this guard it would register another
    // drone then.
    if (spawned != nullptr) return;
    spawned = &SpawnRegistered();
    match->DeregisterDrone(&later);
  };
  test.Step();
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->ticks(), 0) << "registered during the tick";
  EXPECT_EQ(later.ticks(), 1) << "deregistered during the tick, after the copy was taken";
  test.Step();
  EXPECT_EQ(spawned->ticks(), 1);
  EXPECT_EQ(later.ticks(), 1);
  EXPECT_EQ(spawner.ticks(), 2);
}

TEST_F(DroneRegistryTest, DronesDestroyedWithoutDeregisteringAreSkipped) {
  TestDrone& gone = SpawnRegistered();
  TestDrone& kept = SpawnRegistered();
  // The object goes away while its registry entry stays, and the tick has to pass over that entry.
  engine::Destroy(gone.gameObject());
  test.Step(2);
  EXPECT_EQ(kept.ticks(), 2);
  ASSERT_EQ(match->Drones().size(), 2u) << "the entry stays until a clean-up";
  EXPECT_FALSE(match->Drones()[0]);
}

// How many drones the registry held whenever a scene was requested.
struct RegistryAtSceneRequest {
  const GameplayManager* match = nullptr;
  std::vector<std::size_t> sizes;
  // Reads the size inside the event, so it records the state at the moment of the request and not
  // at the end of the frame.
  void OnScene(const std::any&) { sizes.push_back(match->Drones().size()); }
};

TEST_F(DroneRegistryTest, BuildStartAndReturnToMenuDestroyEveryDrone) {
  struct Case {
    const char* name;
    std::function<void()> clear;
  };
  const Case cases[] = {
      {"build start", [&] { StepUntil([&] { return !log.phases.empty(); }); }},
      {"return to menu", [&] { match->ReturnToMenu(); }},
  };
  RegistryAtSceneRequest atRequest{match, {}};
  EventController::StartListening(EventID::EVENT_LOAD_SCENE_REQUEST,
                                  Callback::Bind(&atRequest, &RegistryAtSceneRequest::OnScene), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These references turn empty once their drones are destroyed, so they can be tested after the
    // clear, when a plain pointer would dangle.
    engine::Ref<TestDrone> twice = &SpawnRegistered(2);
    engine::Ref<TestDrone> once = &SpawnRegistered();
    engine::Destroy(SpawnRegistered().gameObject());
    test.Step();
    // Two entries for the first drone, one for the second and one for the destroyed drone make
    // four.
    ASSERT_EQ(match->Drones().size(), 4u);

    c.clear();
    // The list is empty at once, while the drones themselves are checked after one more step.
    EXPECT_TRUE(match->Drones().empty());
    test.Step();
    EXPECT_FALSE(twice);
    EXPECT_FALSE(once);
  }
  EXPECT_EQ(log.sceneRequests, std::vector<Kelvora::ESceneIndex>{Kelvora::ESceneIndex::EMainMenu});
  // One recorded size also shows that the build start sent no scene request.
  EXPECT_EQ(atRequest.sizes, std::vector<std::size_t>{0u}) << "the drones go before the request";
}

}  // namespace
}  // namespace kelvora_test
