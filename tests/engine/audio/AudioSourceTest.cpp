/*
 * Checks how an audio source component drives the world's audio system. Play turns the component's
 * clip, loop flag and volume into a voice, and the tests read that voice back from the system as
 * well as asking the component. The fixture gives a test one world, system and source with frames
 * of 0.1 s, so a clip's end can be counted in steps. The last test builds its own world without an
 * audio system, where the same calls must leave the source silent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

// Members initialise in declaration order, which this set-up needs: the world first, then the
// system inside it, then the object and its source.
struct AudioSourceTest : ::testing::Test {
  kelvora_test::TestWorld test{0.1f};
  engine::AudioSystem& audio = test.world().AddSubsystem<engine::AudioSystem>();
  engine::GameObject& speaker = test.CreateObject("speaker");
  engine::AudioSource& source = speaker.AddComponent<engine::AudioSource>();
};

TEST_F(AudioSourceTest, PlaysItsClipWithItsLoopAndVolume) {
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "nothing to play without a clip";
  EXPECT_TRUE(audio.PlayingVoices().empty());

  source.clip = audio.clips().Find("hit");
  source.volume = 0.6f;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  std::vector<engine::AudioVoice> voices = audio.PlayingVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, source.clip);
  EXPECT_FALSE(voices[0].loop);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.6f);
  // Three steps make 0.3 s, a whole step past the clip's end, so float rounding at 0.2 s cannot
  // decide the result.
  test.Step(3);
  EXPECT_FALSE(source.isPlaying()) << "the 0.2 s hit is over";

  source.clip = audio.clips().Find("music_loop");
  source.loop = true;
  source.Play();
  // Moves the voice off zero elapsed time, so that the zero read after the second Play proves a
  // restart.
  test.Step(2);
  const int first = audio.PlayingVoices().at(0).id;
  source.Play();
  voices = audio.PlayingVoices();
  ASSERT_EQ(voices.size(), 1u) << "playing again restarts rather than layering";
  EXPECT_NE(voices[0].id, first);
  EXPECT_EQ(voices[0].elapsedSeconds, 0.0);
  EXPECT_TRUE(voices[0].loop);

  // Writing the field is enough: the next step carries the new volume to the voice already
  // playing.
  source.volume = 0.2f;
  test.Step();
  EXPECT_FLOAT_EQ(audio.PlayingVoices().at(0).volume, 0.2f);
  // Twenty seconds is longer than one pass of the music, so only looping keeps it going.
  test.Step(200);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(audio.PlayingVoices().empty());
}

TEST_F(AudioSourceTest, StopsWhenDisabledDeactivatedOrDestroyed) {
  struct Case {
    std::string name;
    std::function<void(engine::GameObject&, engine::AudioSource&)> silence;
  };
  const std::vector<Case> cases{
      {"component disabled", [](engine::GameObject&, engine::AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](engine::GameObject& o, engine::AudioSource&) { o.SetActive(false); }},
      {"component destroyed", [](engine::GameObject&, engine::AudioSource& s) { engine::Destroy(s); }},
      {"object destroyed", [](engine::GameObject& o, engine::AudioSource&) { engine::Destroy(o); }},
      {"parent destroyed", [](engine::GameObject& o, engine::AudioSource&) { engine::Destroy(*o.parent()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference turns false once its object is destroyed, so the clean-up below can skip a
    // parent that the case itself destroyed.
    engine::Ref<engine::GameObject> parent = test.CreateObject("parent");
    engine::GameObject& object = parent->CreateChild("music");
    auto& music = object.AddComponent<engine::AudioSource>();
    music.clip = audio.clips().Find("music_loop");
    music.loop = true;
    music.Play();
    ASSERT_TRUE(music.isPlaying());
    c.silence(object, music);
    test.Step();
    EXPECT_TRUE(audio.PlayingVoices().empty());
    if (parent) engine::Destroy(*parent);
    test.Step();
  }

  // A source that is not active and enabled stays silent, so nothing can outlive it unheard.
  source.clip = audio.clips().Find("music_loop");
  source.SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  // Enabled again, the source has only its inactive object left to keep the next Play silent.
  source.SetEnabled(true);
  speaker.SetActive(false);
  source.Play();
  EXPECT_TRUE(audio.PlayingVoices().empty());
}

TEST(AudioSource, WithoutAnAudioSystemItPlaysNothingAndNeverFails) {
  kelvora_test::TestWorld test{0.1f};
  engine::GameObject& object = test.CreateObject("speaker");
  auto& source = object.AddComponent<engine::AudioSource>();
  // The clip has samples and would play in a world with audio, which leaves the absent system as
  // the only cause of silence.
  source.clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"beep", 1000, {1, 2, 3}});
  source.loop = true;
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.volume = 0.5f;
  test.Step();
  source.Stop();
  object.SetActive(false);
  engine::Destroy(object);
  test.Step();
  EXPECT_EQ(test.world().liveComponentCount(), 0u);
}

}  // namespace
