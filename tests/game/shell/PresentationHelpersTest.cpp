/*
 * Covers three small components that act from their own lifecycle: one sets the frame rate, one
 * starts a feedback sequence and one plays music. Most cases build the object inactive, set the
 * fields, then activate it, because a component added to an active object could act before its
 * fields were set.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/FPSSetter.h"
#include "game/shell/FeedbackStarter.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::BGMPlayer;
using Kelvora::FeedbackStarter;

TEST(FPSSetter, SetsTheTargetFrameRateWhenCreated) {
  kelvora_test::TestWorld test;
  // Starting from 30 shows that the 60 comes from the setter, and with no Step in between it must
  // be set on creation.
  test.world().SetTargetFrameRate(30);
  auto& setter = test.CreateObject().AddComponent<Kelvora::FPSSetter>();
  EXPECT_EQ(setter.DesiredFPS, 60);
  EXPECT_EQ(test.world().targetFrameRate(), 60);
}

// Counts plays through a persistent completion listener: an empty sequence completes on the
// update after each Play.
struct FeedbackStarterCase {
  bool onAwake, onStart, onEnable;
  int playsAfterFirstFrame;
  // A running total, not a fresh count: playing on enable gives 1, then 2, while awake and start
  // happen once and stay at 1.
  int playsAfterReenable;
};

TEST(FeedbackStarter, PlaysWhenCreatedStartedOrEnabledAsAuthored) {
  const FeedbackStarterCase cases[] = {
      {false, false, false, 0, 0},
      {true, false, false, 1, 1},
      {false, true, false, 1, 1},
      {false, false, true, 1, 2},
  };
  for (const auto& c : cases) {
    kelvora_test::TestWorld test;
    engine::GameObject& object = test.CreateObject();
    object.SetActive(false);
    auto& feedback = object.AddComponent<engine::FeedbackPlayer>();
    int plays = 0;
    feedback.onComplete().AddPersistentListener([&] { ++plays; });
    auto& starter = object.AddComponent<FeedbackStarter>();
    starter.playOnAwake = c.onAwake;
    starter.playOnStart = c.onStart;
    starter.playOnEnable = c.onEnable;
    object.SetActive(true);
    // Two frames leave room for the start and for the update on which the empty sequence
    // completes.
    test.Step(2);
    EXPECT_EQ(plays, c.playsAfterFirstFrame) << c.onAwake << c.onStart << c.onEnable;
    object.SetActive(false);
    object.SetActive(true);
    test.Step(2);
    EXPECT_EQ(plays, c.playsAfterReenable) << c.onAwake << c.onStart << c.onEnable;
  }
  kelvora_test::TestWorld test;
  auto& lonely = test.CreateObject().AddComponent<FeedbackStarter>();
  lonely.playOnEnable = true;
  // The object is already active, so toggling the component is what brings on an enable with the
  // flag set.
  lonely.SetEnabled(false);
  lonely.SetEnabled(true);  // no player on the object: nothing happens
  test.Step();
}

struct BGMPlayerTest : ::testing::Test {
  kelvora_test::TestWorld test;
  // The audio system is added before the music object exists, and the tests take their clips from
  // it.
  engine::AudioSystem& audio = test.world().AddSubsystem<engine::AudioSystem>();
  engine::GameObject& object = test.CreateObject("music");

  BGMPlayerTest() { object.SetActive(false); }
};

TEST_F(BGMPlayerTest, LoopsItsClipFromStart) {
  auto& source = object.AddComponent<engine::AudioSource>();
  auto& player = object.AddComponent<BGMPlayer>();
  player.bgm = audio.clips().Find("music_loop");
  ASSERT_TRUE(player.bgm);
  object.SetActive(true);
  test.Step();
  EXPECT_EQ(source.clip, player.bgm);
  EXPECT_TRUE(source.loop);
  EXPECT_TRUE(source.isPlaying());
  test.StepSeconds(20.0f);
  EXPECT_TRUE(source.isPlaying()) << "looping music never runs out";
  // Only the player is disabled, yet its source must fall silent.
  player.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(BGMPlayerTest, WithoutAClipNothingIsSetUpButEnablingStillPlays) {
  auto& source = object.AddComponent<engine::AudioSource>();
  // The source has a clip of its own while the player's bgm is left unset.
  source.clip = audio.clips().Find("tick");
  object.AddComponent<BGMPlayer>();
  object.SetActive(true);
  test.Step();
  EXPECT_FALSE(source.loop) << "no clip: looping is never set up";
  EXPECT_TRUE(source.isPlaying()) << "enabling told the source to play its own clip";
}

}  // namespace
