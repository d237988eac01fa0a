/*
 * Sends pulse waves at ships in a stepped game world and checks how long the waves live and whom
 * they damage or disable. Each test places targets, launches one wave per scenario, steps time and
 * then reads the health lost or the disabling events. Time is counted in frames at 60 a second, so
 * the steps must be chosen against the wave's life, its greatest size divided by its growth speed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/combat/CombatFixture.h"

namespace kelvora_test {
namespace {

using engine::Vec3;

class PulseWaveTest : public CombatFixture {};

// Angles run counterclockwise from +x: AtAngle(90, 1.2) lies at about (0, 1.2, 0).
Vec3 AtAngle(float degrees, float distance) {
  const float radians = degrees * 3.14159265f / 180.0f;
  return {distance * std::cos(radians), distance * std::sin(radians), 0.0f};
}

TEST_F(PulseWaveTest, AWaveLivesMaxSizeOverGrowthSpeed) {
  Wave({0.0f, 0.0f, 0.0f}, 0.0f, 5.0f, 2.0f, FactionType::Enemy, 1.0f, 360.0f);
  const int frames = test.StepUntil([&] { return pool().ActiveCount(*weapons->GetWave("ring")) == 0; }, 400);
  EXPECT_NEAR(frames, 150, 1) << "2.5 s";
}

TEST_F(PulseWaveTest, OnlyTheSideItHitsInsideItsConeIsHit) {
  struct Case {
    const char* name;
    float angle;
    std::vector<float> bearings;  // of the targets, from the wave's nose (turned 30 degrees)
    FactionType side;
    std::vector<bool> hit;
  };
  const Case cases[] = {
      {"a 90 degree arc takes 40 degrees off its nose, not 50",
       90.0f,
       {40.0f, -40.0f, 50.0f, -50.0f},
       FactionType::Enemy,
       {true, true, false, false}},
      {"a ring takes all around",
       360.0f,
       {0.0f, 90.0f, 180.0f, 270.0f},
       FactionType::Enemy,
       {true, true, true, true}},
      {"the other side is never hit", 360.0f, {0.0f}, FactionType::Player, {false}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    std::vector<ShipHealthHandler*> targets;
    for (float bearing : each.bearings)
      targets.push_back(&Target(FactionType::Enemy, AtAngle(30.0f + bearing, 1.2f), 0.1f));
    // The wave lives 4 / 4 = 1 s, so the 1.1 s stepped next covers its whole life. Its nose is
    // turned 30 degrees, hence the 30 added to each bearing above.
    Wave({0.0f, 0.0f, 0.0f}, 30.0f, 4.0f, 4.0f, each.side, 3.0f, each.angle);
    test.StepSeconds(1.1f);
    for (std::size_t i = 0; i < targets.size(); ++i) {
      // The exact comparison also catches a double hit, which would cost 6.
      EXPECT_EQ(Lost(*targets[i]), each.hit[i] ? 3.0f : 0.0f) << "bearing " << each.bearings[i];
      engine::Destroy(targets[i]->gameObject());
    }
    test.Step();
  }
}

TEST_F(PulseWaveTest, EachEntryIsOneHitAndStayingInsideIsNone) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.6f, 0.0f, 0.0f}, 0.1f);
  Wave({0.0f, 0.0f, 0.0f}, 0.0f, 3.0f, 1.0f, FactionType::Enemy, 1.0f, 360.0f);
  test.StepSeconds(1.2f);
  EXPECT_EQ(Lost(target), 1.0f);
  test.StepSeconds(0.5f);
  EXPECT_EQ(Lost(target), 1.0f) << "still inside";
  // The wave lives 3 s and is about 1.7 s old here, so the second hit must come from the same wave
  // after the target has left and returned.
  target.transform().SetPosition({10.0f, 0.0f, 0.0f});
  test.Step(3);
  target.transform().SetPosition({0.6f, 0.0f, 0.0f});
  test.Step(3);
  EXPECT_EQ(Lost(target), 2.0f) << "in again";
}

TEST_F(PulseWaveTest, AWaveWithoutDamageStillDisablesForItsDuration) {
  ShipHealthHandler& target = Target(FactionType::Enemy, {0.3f, 0.0f, 0.0f}, 0.1f);
  std::vector<float> disabled;
  const engine::Connection listening =
      target.OnShipDisabled.Connect([&](float seconds) { disabled.push_back(seconds); });
  Wave({0.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 2.0f, FactionType::Enemy, 0.0f, 360.0f, 1.5f);
  // Outlasts the wave's life of 1 / 2 = 0.5 s.
  test.StepSeconds(0.6f);
  EXPECT_EQ(disabled, (std::vector<float>{1.5f}));
  EXPECT_EQ(Lost(target), 0.0f);
}

}  // namespace
}  // namespace kelvora_test
