/*
 * Checks that the timer component turns screen sleep off when it starts and allows it again at
 * application quit. The sleep setting is static and shared, so the test puts it into a known state
 * first and resets it at the end.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "game/core/ScreenTimer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Screen;
using Kelvora::Helper::ScreenTimer;

TEST(ScreenTimer, KeepsTheScreenAwakeUntilTheApplicationQuits) {
  Screen::SetSleepDisabled(false);
  {
    kelvora_test::TestWorld test;
    test.CreateObject("ScreenTimer").AddComponent<ScreenTimer>();
    EXPECT_FALSE(Screen::SleepDisabled());  // nothing before Start
    test.Step();
    EXPECT_TRUE(Screen::SleepDisabled());
    test.Step(10);
    EXPECT_TRUE(Screen::SleepDisabled());
    test.world().NotifyApplicationQuitting();
    EXPECT_FALSE(Screen::SleepDisabled());
  }

  // A timer destroyed before the quit leaves the setting to whoever holds it then.
  {
    kelvora_test::TestWorld test;
    engine::GameObject& object = test.CreateObject("ScreenTimer");
    object.AddComponent<ScreenTimer>();
    test.Step();
    EXPECT_TRUE(Screen::SleepDisabled());
    engine::Destroy(object);
    test.Step();
    // Destroying the timer removed its quit handler, so the quit below no longer changes the
    // setting.
    EXPECT_EQ(test.world().applicationQuitting().size(), 0u);
    test.world().NotifyApplicationQuitting();
    EXPECT_TRUE(Screen::SleepDisabled());
  }
  Screen::SetSleepDisabled(false);
}

}  // namespace
