/*
 * Counts the listeners on the event bus, the touch input and the quit notice in the menu, during a
 * match and back in the menu. The counts must rise in the match and then return exactly to where
 * they began, so a listener left behind by the game scene shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Touch.h"
#include "game/core/EventController.h"
#include "game/match/GameplayManager.h"
#include "tests/game/shell/BootWorld.h"

namespace {

using Kelvora::ESceneIndex;
using kelvora_test::BootWorld;

// Listeners on the bus, one count per event, then on the touch input and the quit notice.
struct Listeners {
  std::vector<std::size_t> bus;
  std::vector<std::size_t> signals;
};

Listeners Count(BootWorld& boot) {
  Listeners listeners;
  // Slot n holds the count for event n, which lets the test index by id. The walk ends at
  // EVENT_SAVE_FAILED, so an event numbered after it would go uncounted.
  for (int id = 0; id <= static_cast<int>(EventID::EVENT_SAVE_FAILED); ++id)
    listeners.bus.push_back(EventController::ListenerCount(static_cast<EventID>(id)));
  engine::World& world = boot.test.world();
  engine::Touch& touch = *world.GetSubsystem<engine::Touch>();
  listeners.signals = {touch.fingerDown().size(), touch.fingerMoved().size(), touch.fingerUp().size(),
                       world.applicationQuitting().size()};
  return listeners;
}

TEST(SceneListeners, LeavingAMatchTakesEveryListenerOfTheGameSceneOffAgain) {
  engine::Random::Seed(11);
  BootWorld boot;
  boot.Boot();
  const Listeners menu = Count(boot);

  boot.Tap(ESceneIndex::EMainMenu, "Play Button");
  boot.StepUntilFadedOut();
  ASSERT_NE(GameplayManager::Instance(), nullptr);
  const Listeners match = Count(boot);
  const auto phase = static_cast<std::size_t>(EventID::EVENT_GAMEPLAY_PHASE_CHANGED);
  // Without a rise here the final comparison would prove nothing.
  EXPECT_GT(match.bus[phase], menu.bus[phase]) << "the ships, the hand and the lock panels listen";
  EXPECT_GT(match.signals[0], menu.signals[0]) << "the hand follows the touch input";

  // Left while paused, the way the pause card leaves.
  boot.Tap(ESceneIndex::EGameScene, "Pause Button");
  boot.test.Step(3);
  ASSERT_TRUE(GameplayManager::IsGamePaused());
  boot.Tap(ESceneIndex::EGameScene, "Leave Button");
  boot.StepUntilFadedOut();
  ASSERT_FALSE(boot.IsLoaded(ESceneIndex::EGameScene));

  const Listeners after = Count(boot);
  // Equality works both ways: a lost menu listener fails just like a leftover one.
  EXPECT_EQ(after.bus, menu.bus);
  EXPECT_EQ(after.signals, menu.signals);
}

}  // namespace
