/*
 * Treats the audio system as a list of voices that world steps move on. Play answers with a
 * positive id, or -1 when no new voice starts, and the tests use the id to look up, change or stop
 * that voice. Without a device the voices still keep time, so clip length and step length alone
 * decide when a one-shot ends. The device tests choose SDL's driver through the environment before
 * they open anything, then repeat the timing checks on the mixer. Helpers build a short clip,
 * search captured warnings and pick out one clip's voices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestWorld.h"

namespace {

// A quarter of a second at 1 kHz.
std::shared_ptr<const engine::AudioClip> QuarterSecondClip(std::string name = "quarter") {
  // 250 samples at 1000 a second last 0.25 s. Each call makes a new clip object, and PlayingOf
  // compares pointers, so a test must reuse one result to start several voices of the same clip.
  return std::make_shared<const engine::AudioClip>(
      engine::AudioClip{std::move(name), 1000, std::vector<std::int16_t>(250, 1000)});
}

bool HasWarningContaining(const engine::LogCapture& log, const std::string& part) {
  for (const engine::LogEntry& entry : log.Entries()) {
    if (entry.level == engine::LogLevel::Warning && entry.text.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(AudioSystem, SilentVoicesKeepTimeSoOneShotsEndAndLoopsGoOn) {
  kelvora_test::TestWorld test{0.1f};
  auto& audio = test.world().AddSubsystem<engine::AudioSystem>();
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(test.world().GetSubsystem<engine::AudioSystem>(), &audio);
  const auto clip = QuarterSecondClip();

  const int once = audio.Play(clip, false, 0.5f);
  // Started in the same frame as the one-shot of the same clip, the loop still gets a voice of its
  // own.
  const int looped = audio.Play(clip, true, 3.0f);
  EXPECT_GT(once, 0);
  EXPECT_NE(once, looped);
  std::vector<engine::AudioVoice> voices = audio.PlayingVoices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].id, once);
  EXPECT_EQ(voices[0].clip, clip);
  EXPECT_FALSE(voices[0].loop);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
  EXPECT_TRUE(voices[1].loop);
  EXPECT_FLOAT_EQ(voices[1].volume, 1.0f) << "volumes are clamped";

  test.Step(2);
  ASSERT_TRUE(audio.IsPlaying(once));
  // Two steps use 0.2 s of the 0.25 s, leaving 0.05 s.
  EXPECT_NEAR(audio.FindVoice(once)->remainingSeconds(), 0.05f, 1e-4f);
  test.Step();
  EXPECT_FALSE(audio.IsPlaying(once)) << "0.3 s passed; the clip is 0.25 s long";
  EXPECT_EQ(audio.FindVoice(once), nullptr);
  EXPECT_TRUE(audio.IsPlaying(looped));
  // 0.3 s is one full pass of 0.25 s plus 0.05 s of the next, so 0.2 s of this pass remain.
  EXPECT_NEAR(audio.FindVoice(looped)->remainingSeconds(), 0.2f, 1e-4f);

  test.time().SetTimeScale(0.0f);
  // With the 3 steps before, 47 more make 50, or 5.0 s. A loop's elapsed time adds up over its
  // passes instead of wrapping at 0.25 s.
  test.Step(47);
  EXPECT_TRUE(audio.IsPlaying(looped)) << "audio runs on unscaled time and a loop never ends";
  EXPECT_NEAR(audio.FindVoice(looped)->elapsedSeconds, 5.0, 1e-4);

  audio.SetVolume(looped, 0.25f);
  EXPECT_FLOAT_EQ(audio.FindVoice(looped)->volume, 0.25f);
  audio.Stop(looped);
  // Stopping a voice twice, or an id that was never given out, has no effect.
  audio.Stop(looped);
  audio.Stop(12345);
  EXPECT_FALSE(audio.IsPlaying(looped));
  EXPECT_TRUE(audio.PlayingVoices().empty());

  const int again = audio.Play(clip);
  EXPECT_NE(again, once);
  EXPECT_NE(again, looped);
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying(again));

  const auto empty = std::make_shared<const engine::AudioClip>(engine::AudioClip{"empty", 1000, {}});
  EXPECT_EQ(audio.Play(nullptr), -1);
  EXPECT_EQ(audio.Play(empty), -1);
  EXPECT_FALSE(audio.IsPlaying(-1));
}

// Voices of `clip` still playing, oldest first.
std::vector<int> PlayingOf(const engine::AudioSystem& audio,
                           const std::shared_ptr<const engine::AudioClip>& clip) {
  std::vector<int> ids;
  for (const engine::AudioVoice& voice : audio.PlayingVoices()) {
    if (voice.clip == clip) ids.push_back(voice.id);
  }
  return ids;
}

TEST(AudioSystem, CrowdsOfOneClipStartOnceAFrameAndTheOldestMakesRoom) {
  struct Case {
    const char* what;
    int frames;
    int startsPerFrame;
    bool loop;
    int limit;
    std::size_t playing;  // voices of the clip at the end: the newest ones
  };
  // In the case of three starts a frame, the first start of each frame gets a voice, ten in all.
  // The limit of 4 then leaves those of frames 6 to 9. Loops are neither merged nor limited, so
  // ten of them play on under the same limit.
  const Case cases[] = {
      {"ten starts in one frame sound once", 1, 10, false, 4, 1},
      {"one start a frame: the four newest play", 10, 1, false, 4, 4},
      {"a lower limit", 10, 1, false, 2, 2},
      {"three starts a frame", 10, 3, false, 4, 4},
      {"loops are left alone in a frame", 1, 3, true, 4, 3},
      {"and over frames", 10, 1, true, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ten frames are a tenth of the clips' length: nothing ends by itself.
    kelvora_test::TestWorld test{0.01f};
    auto& audio = test.world().AddSubsystem<engine::AudioSystem>();
    EXPECT_EQ(audio.maxVoicesPerClip(), engine::AudioSystem::kDefaultMaxVoicesPerClip);
    audio.SetMaxVoicesPerClip(c.limit);
    const auto clip = QuarterSecondClip();
    // Played first, this is the oldest voice of all, so a limit counted across clips instead of
    // per clip would end it.
    const int other = audio.Play(QuarterSecondClip("other"));
    std::vector<int> started;
    for (int frame = 0; frame < c.frames; ++frame) {
      for (int start = 0; start < c.startsPerFrame; ++start) {
        const int voice = audio.Play(clip, c.loop);
        // A merged start returns -1 and is not recorded, so `started` holds just real voices in
        // the order they began.
        EXPECT_EQ(voice > 0, c.loop || start == 0) << "frame " << frame << ", start " << start;
        if (voice > 0) started.push_back(voice);
      }
      // Ends the frame; the next start of the clip gets a voice again instead of being merged.
      test.Step();
    }
    const std::vector<int> playing = PlayingOf(audio, clip);
    ASSERT_EQ(playing.size(), c.playing);
    // Both lists run from oldest to newest, so the survivors must equal the tail of `started`:
    // with a limit of 2, its last two ids.
    EXPECT_TRUE(std::equal(playing.begin(), playing.end(), started.end() - static_cast<long>(playing.size())))
        << "the newest voices play";
    EXPECT_TRUE(audio.IsPlaying(other)) << "other clips are not touched";
  }
}

TEST(AudioSystem, AStartMergedIntoOneOfTheSameFrameKeepsTheLouderVolume) {
  kelvora_test::TestWorld test{0.01f};
  auto& audio = test.world().AddSubsystem<engine::AudioSystem>();
  const auto clip = QuarterSecondClip();
  const int voice = audio.Play(clip, false, 0.2f);
  // The -1 means no new voice, not that the start was lost: it raises the running voice from 0.2
  // to 0.7, and the quieter 0.5 after it changes nothing.
  EXPECT_EQ(audio.Play(clip, false, 0.7f), -1);
  EXPECT_EQ(audio.Play(clip, false, 0.5f), -1);
  ASSERT_TRUE(audio.IsPlaying(voice));
  EXPECT_FLOAT_EQ(audio.FindVoice(voice)->volume, 0.7f);

  test.Step();
  // The first voice is only 0.01 s into its 0.25 s, so the two now overlap and keep separate
  // volumes.
  const int next = audio.Play(clip, false, 0.3f);
  EXPECT_GT(next, voice) << "a new frame starts a voice again";
  EXPECT_FLOAT_EQ(audio.FindVoice(next)->volume, 0.3f);
  EXPECT_FLOAT_EQ(audio.FindVoice(voice)->volume, 0.7f);
}

TEST(AudioSystem, TheSynthesizedClipsAreThereByName) {
  engine::AudioSystem audio;
  for (const char* name :
       {"tick", "click", "hit", "explosion", "merge", "shot", "launch", "zap", "music_loop"}) {
    SCOPED_TRACE(name);
    const auto clip = audio.clips().Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_FALSE(clip->samples.empty());
    EXPECT_TRUE(std::ranges::all_of(clip->samples, [](std::int16_t s) { return s == 0; }))
        << "nothing hears them without a device, so they are not synthesised";
  }
  EXPECT_EQ(audio.clips().size(), 9u);
  EXPECT_EQ(audio.clips().Find("missing"), nullptr);
  EXPECT_EQ(engine::AudioSystem().clips().Find("hit"), audio.clips().Find("hit")) << "made once, shared";

  // Adding under a name already in use replaces that clip, so the library still lists nine names,
  // in alphabetical order.
  audio.clips().Add(engine::AudioClip{"hit", 1000, {1, 2, 3}});
  EXPECT_EQ(audio.clips().Find("hit")->samples.size(), 3u);
  EXPECT_EQ(audio.clips().Names(), (std::vector<std::string>{"click", "explosion", "hit", "launch", "merge",
                                                             "music_loop", "shot", "tick", "zap"}));
}

TEST(AudioSystem, ADeviceThatDoesNotOpenIsOneWarningAndTheGameCarriesOnSilently) {
  kelvora_test::EnvGuard env;
  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  kelvora_test::TestWorld test{0.1f};
  auto& audio = test.world().AddSubsystem<engine::AudioSystem>();
  // Capturing starts before the device is tried, so the count below includes its warning.
  engine::LogCapture log;
  EXPECT_FALSE(audio.OpenDevice());
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(HasWarningContaining(log, "no-such-driver")) << "the warning carries SDL's reason";
  EXPECT_FALSE(audio.hasDevice());

  // The failed opening leaves voices keeping time: playing at 0.2 s, over by 0.3 s.
  const int voice = audio.Play(QuarterSecondClip());
  test.Step(2);
  EXPECT_TRUE(audio.IsPlaying(voice));
  test.Step();
  EXPECT_FALSE(audio.IsPlaying(voice));

  EXPECT_FALSE(engine::AudioSystem::OpenBackend(false)->hasDevice());
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1) << "headless never tries the device";
}

TEST(AudioSystem, PlaysThroughTheMixerOnARealAudioDriver) {
  kelvora_test::EnvGuard env;
  env.Set("SDL_AUDIODRIVER", "dummy");  // SDL's own driver that consumes sound without hardware
  kelvora_test::TestWorld test{0.1f};
  // Handing in an opened backend gives the system its device from the start, so the clips found
  // below already carry sound.
  auto& audio = test.world().AddSubsystem<engine::AudioSystem>(engine::AudioSystem::OpenBackend(true));
  ASSERT_TRUE(audio.hasDevice());
  const auto music = audio.clips().Find("music_loop");
  const auto hit = audio.clips().Find("hit");
  EXPECT_TRUE(std::ranges::any_of(hit->samples, [](std::int16_t s) { return s != 0; }))
      << "the device plays the sound";
  const int loop = audio.Play(music, true, 0.4f);
  const int once = audio.Play(hit, false);
  EXPECT_TRUE(audio.IsPlaying(loop));
  EXPECT_TRUE(audio.IsPlaying(once));
  audio.SetMasterVolume(0.5f);
  test.Step(3);
  EXPECT_FALSE(audio.IsPlaying(once)) << "its 0.2 s have passed";
  EXPECT_TRUE(audio.IsPlaying(loop));

  audio.Stop(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));
  std::vector<int> voices;
  // Eight loops of one clip go past the limit of four voices, which holds back one-shots only.
  for (int i = 0; i < 8; ++i) voices.push_back(audio.Play(music, true));
  for (int voice : voices) EXPECT_TRUE(audio.IsPlaying(voice));
  audio.StopAll();
  for (int voice : voices) EXPECT_FALSE(audio.IsPlaying(voice));

  // A long one-shot started every frame would take all 32 mixing channels in 32 frames; the
  // voices it ends free theirs.
  for (int frame = 0; frame < 40; ++frame) {
    EXPECT_GT(audio.Play(music), 0) << "frame " << frame;
    test.Step();
  }
  // The four newest started within the last 0.4 s, far from the end of the music, so the limit and
  // not the clip's length sets this count.
  EXPECT_EQ(PlayingOf(audio, music).size(), 4u);
  audio.StopAll();

  audio.SetBackend(nullptr);
  EXPECT_FALSE(audio.hasDevice()) << "back on the silent backend";
}

TEST(AudioSystem, OpeningTheDeviceLaterBringsTheSoundingClips) {
  kelvora_test::EnvGuard env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  kelvora_test::TestWorld test{0.1f};
  auto& audio = test.world().AddSubsystem<engine::AudioSystem>();
  // Held across the opening, this pointer keeps the silent clip alive for comparison after the
  // library has changed its entry.
  const auto silent = audio.clips().Find("hit");
  ASSERT_TRUE(audio.OpenDevice());
  const auto sounding = audio.clips().Find("hit");
  // Equal lengths mean that a voice lasts as long with a device as without one.
  EXPECT_EQ(sounding->samples.size(), silent->samples.size());
  EXPECT_TRUE(std::ranges::any_of(sounding->samples, [](std::int16_t s) { return s != 0; }));
  EXPECT_EQ(audio.clips().size(), 9u);
}

}  // namespace
