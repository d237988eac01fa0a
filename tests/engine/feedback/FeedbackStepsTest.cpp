/*
 * Tests the single feedback steps: scale punch, colour flash, showing and hiding, haptics and
 * sound. Steps that change a target over time must put it back exactly, whether they run to the
 * end or are interrupted. Steps whose target has been destroyed must take no time, so that the
 * rest of the sequence still runs. The player sits on a different object from its targets, so
 * hiding a target does not disable the player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/feedback/PlayClipStep.h"
#include "engine/render/Tintable.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::FeedbackPlayer;
using engine::GameObject;
using engine::Vec3;

// A component drawn in a colour, as sprites and interface graphics are.
class Swatch : public engine::Component, public engine::Tintable {
 public:
  engine::Color color() const override { return color_; }
  void SetColor(engine::Color color) override { color_ = color; }

 private:
  engine::Color color_{0.2f, 0.4f, 0.6f, 1.0f};
};

// Repeats the starting colour of Swatch; the two must stay equal, since the tests compare against
// this one after a flash.
constexpr Color kOriginal{0.2f, 0.4f, 0.6f, 1.0f};
// Its alpha differs from the original too, so the flash has to change all four channels.
constexpr Color kFlash{1.0f, 0.0f, 0.0f, 0.5f};
constexpr Vec3 kScale{2.0f, 2.0f, 1.0f};
constexpr Vec3 kPunch{0.5f, 0.5f, 0.0f};

// For values worked out in the middle of a step, where rounding is expected. End values are
// compared exactly instead.
void ExpectColorNear(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

struct FeedbackStepsTest : ::testing::Test {
  // Must come first: the members below are created from this world, in order of declaration.
  kelvora_test::TestWorld test{0.1f};
  GameObject& target = test.CreateObject("target");
  Swatch& swatch = target.AddComponent<Swatch>();
  FeedbackPlayer& player = test.CreateObject("fx").AddComponent<FeedbackPlayer>();
  int completions = 0;

  void SetUp() override {
    target.transform().SetLocalScale(kScale);
    player.onComplete().AddPersistentListener([this] { ++completions; });
  }
};

TEST_F(FeedbackStepsTest, PunchAndFlashPeakHalfWayAndEndExactlyWhereTheyStarted) {
  // Each step lasts 0.4 seconds, which is four updates: the punch takes updates 1 to 4 and the
  // flash 5 to 8, with their peaks at updates 2 and 6.
  player.AddStep<engine::ScalePunchStep>(target.transform(), kPunch, 0.4f);
  player.AddStep<engine::ColorFlashStep>(&swatch, kFlash, 0.4f);
  player.Play();

  test.Step();
  // The punch follows half a sine wave. After 0.1 of 0.4 seconds the factor is sin(45 degrees),
  // about 0.707, so x is about 2.354.
  const float quarter = std::sin(std::numbers::pi_v<float> * 0.25f);
  EXPECT_NEAR(target.transform().localScale().x, 2.0f + 0.5f * quarter, 1e-5f);
  test.Step();
  EXPECT_NEAR(target.transform().localScale().x, 2.5f, 1e-5f) << "the full punch half-way";
  EXPECT_EQ(target.transform().localScale().z, 1.0f) << "an axis without punch stays";
  EXPECT_EQ(swatch.color(), kOriginal) << "the flash waits for the punch";
  test.Step(2);
  EXPECT_EQ(target.transform().localScale(), kScale);

  test.Step(2);
  ExpectColorNear(swatch.color(), kFlash);
  test.Step(2);
  // Exact on purpose: the target must get back its very own colour, not one merely close to it.
  EXPECT_EQ(swatch.color(), kOriginal);
  EXPECT_EQ(completions, 1);
}

struct Interruption {
  const char* name;
  // Called on a player that is half-way through its step.
  std::function<void(FeedbackPlayer&)> interrupt;
};

TEST(FeedbackStepsInterrupted, StopDisableAndReplayPutBackWhatTheRunningStepChanged) {
  const std::vector<Interruption> cases = {
      {"Stop", [](FeedbackPlayer& player) { player.Stop(); }},
      {"disabling the player's object", [](FeedbackPlayer& player) { player.gameObject().SetActive(false); }},
      {"playing again", [](FeedbackPlayer& player) { player.Play(); }},
  };
  for (const Interruption& c : cases) {
    SCOPED_TRACE(c.name);
    kelvora_test::TestWorld test(0.1f);
    GameObject& target = test.CreateObject("target");
    target.transform().SetLocalScale(kScale);
    Swatch& swatch = target.AddComponent<Swatch>();
    // Punch and flash get a player each so that they run side by side and one interruption can
    // catch both at their peak.
    auto& punch = test.CreateObject("punch").AddComponent<FeedbackPlayer>();
    punch.AddStep<engine::ScalePunchStep>(target, kPunch, 0.4f);
    auto& flash = test.CreateObject("flash").AddComponent<FeedbackPlayer>();
    flash.AddStep<engine::ColorFlashStep>(&swatch, kFlash, 0.4f);
    punch.Play();
    flash.Play();
    test.Step(2);
    // Without these two checks the test could pass on steps that never changed anything.
    ASSERT_NE(target.transform().localScale(), kScale);
    ASSERT_NE(swatch.color(), kOriginal);

    c.interrupt(punch);
    c.interrupt(flash);
    // No frame passes after the interruption, so the original must be back by the time the call
    // returns, also when a replay has just begun.
    EXPECT_EQ(target.transform().localScale(), kScale);
    EXPECT_EQ(swatch.color(), kOriginal);

    // Six updates outlast the four a replay needs. Had the replay taken the scale at the peak as
    // its original, x would end at 2.5 instead of 2.
    test.Step(6);
    EXPECT_EQ(target.transform().localScale(), kScale) << "a replay starts from the original, not mid-punch";
    EXPECT_EQ(swatch.color(), kOriginal);
  }
}

TEST_F(FeedbackStepsTest, StepsWhoseTargetIsGoneFinishAtOnce) {
  GameObject& doomed = test.CreateObject("doomed");
  Swatch& doomedSwatch = doomed.AddComponent<Swatch>();
  player.AddStep<engine::ScalePunchStep>(doomed, kPunch, 1.0f);
  player.AddStep<engine::ColorFlashStep>(&doomedSwatch, kFlash, 1.0f);
  player.AddStep<engine::SetActiveStep>(&doomed, false);
  // The steps were made while their target was alive. Destroy takes effect at the end of a frame,
  // so one step must pass before Play finds the target gone. Waiting out both durations would take
  // about 20 updates.
  engine::Destroy(doomed);
  test.Step();
  player.Play();
  test.Step();
  EXPECT_EQ(completions, 1) << "the whole sequence ran in one update";

  // A target that can never be tinted is reported when the step is made, and is skipped.
  engine::LogCapture log;
  auto& plain = test.CreateObject("plain").AddComponent<FeedbackPlayer>();
  // The target here is the fixture's player, a component that is not Tintable. The message names
  // "fx", the object that player sits on.
  plain.AddStep<engine::ColorFlashStep>(&player, kFlash, 1.0f);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "ColorFlashStep: the target on \"fx\" has no colour to flash"));
  int plainDone = 0;
  plain.onComplete().AddListener([&] { ++plainDone; });
  plain.Play();
  test.Step();
  EXPECT_EQ(plainDone, 1);
}

TEST_F(FeedbackStepsTest, SetActiveShowsAndHidesAndHapticIsSilent) {
  engine::LogCapture log;
  player.AddStep<engine::SetActiveStep>(&target, false);
  player.AddStep<engine::WaitStep>(0.2f);
  // The wait ends on the third update, and this step takes no time, so the target is shown again
  // and the sequence completes in that same update.
  player.AddStep<engine::HapticStep>();
  player.AddStep<engine::SetActiveStep>(&target, true);
  player.Play();
  test.Step();
  EXPECT_FALSE(target.activeSelf());
  test.Step();
  EXPECT_FALSE(target.activeSelf());
  test.Step();
  EXPECT_TRUE(target.activeSelf());
  EXPECT_EQ(completions, 1);
  // The haptic step leaves no log entry.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(FeedbackStepsTest, PlayClipStartsTheSoundWithoutWaitingForIt) {
  auto& audio = test.world().AddSubsystem<engine::AudioSystem>();
  auto& source = target.AddComponent<engine::AudioSource>();
  source.clip = audio.clips().Find("hit");
  GameObject& gone = test.CreateObject("gone");
  player.AddStep<engine::PlayClipStep>(&source);
  // This source is destroyed before Play, so its step is passed over: one voice plays, not two,
  // and the sequence still completes.
  player.AddStep<engine::PlayClipStep>(&gone.AddComponent<engine::AudioSource>());
  engine::Destroy(gone);
  test.Step();
  player.Play();
  test.Step();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.PlayingVoices().size(), 1u);
  // Complete after a single update while the sound is still playing, so the step only starts the
  // clip.
  EXPECT_EQ(completions, 1);
}

}  // namespace
