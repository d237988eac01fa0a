#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/SynthClips.h"

namespace {

constexpr float kFullScale = 32767.0f;

float Peak(const engine::AudioClip& clip) {
  int loudest = 0;
  for (std::int16_t sample : clip.samples) loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  return static_cast<float>(loudest) / kFullScale;
}

// Mean square of the samples in [from, to) seconds.
double Energy(const engine::AudioClip& clip, float from, float to) {
  const auto first = static_cast<std::size_t>(from * static_cast<float>(clip.sampleRate));
  const auto last =
      std::min(clip.samples.size(), static_cast<std::size_t>(to * static_cast<float>(clip.sampleRate)));
  double sum = 0.0;
  for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(clip.samples[i]) * clip.samples[i];
  return last > first ? sum / static_cast<double>(last - first) : 0.0;
}

// The largest mean square of the clip's 10 ms stretches: a swell peaks late, a hit at once.
double LoudestEnergy(const engine::AudioClip& clip) {
  double loudest = 0.0;
  for (float from = 0.0f; from < clip.lengthSeconds(); from += 0.005f)
    loudest = std::max(loudest, Energy(clip, from, from + 0.01f));
  return loudest;
}

// Strength of one frequency in [from, to) seconds (Goertzel).
double Strength(const engine::AudioClip& clip, double frequency, float from, float to) {
  const auto first = static_cast<std::size_t>(from * static_cast<float>(clip.sampleRate));
  const auto last =
      std::min(clip.samples.size(), static_cast<std::size_t>(to * static_cast<float>(clip.sampleRate)));
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / clip.sampleRate);
  double previous = 0.0;
  double beforePrevious = 0.0;
  for (std::size_t i = first; i < last; ++i) {
    const double current = clip.samples[i] / kFullScale + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  return std::sqrt(previous * previous + beforePrevious * beforePrevious -
                   coefficient * previous * beforePrevious);
}

// Sign changes per second: a rough measure of how high a sound sits.
double CrossingRate(const engine::AudioClip& clip, float from, float to) {
  const auto first = static_cast<std::size_t>(from * static_cast<float>(clip.sampleRate));
  const auto last =
      std::min(clip.samples.size(), static_cast<std::size_t>(to * static_cast<float>(clip.sampleRate)));
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i) {
    if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++crossings;
  }
  return crossings / static_cast<double>(to - from);
}

std::map<std::string, engine::AudioClip> ClipsByName() {
  std::map<std::string, engine::AudioClip> clips;
  for (engine::AudioClip& clip : engine::SynthesizeClips()) clips.emplace(clip.name, std::move(clip));
  return clips;
}

TEST(SynthClips, SameEveryTimeWithModestLevelsAndCleanEnds) {
  const std::vector<engine::AudioClip> first = engine::SynthesizeClips();
  const std::vector<engine::AudioClip> second = engine::SynthesizeClips();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i].samples, second[i].samples) << first[i].name;

  struct Expectation {
    float minSeconds, maxSeconds, peak;
    bool oneShot;
  };
  const std::map<std::string, Expectation> expected{
      {"tick", {0.01f, 0.06f, 0.35f, true}},      {"click", {0.02f, 0.08f, 0.3f, true}},
      {"hit", {0.1f, 0.3f, 0.5f, true}},          {"explosion", {1.0f, 2.0f, 0.6f, true}},
      {"merge", {0.3f, 0.8f, 0.45f, true}},       {"shot", {0.05f, 0.1f, 0.3f, true}},
      {"launch", {0.2f, 0.3f, 0.35f, true}},      {"zap", {0.15f, 0.25f, 0.3f, true}},
      {"music_loop", {4.0f, 12.0f, 0.3f, false}},
  };
  const auto clips = ClipsByName();
  ASSERT_EQ(clips.size(), expected.size());
  for (const auto& [name, want] : expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(clips.contains(name));
    const engine::AudioClip& clip = clips.at(name);
    EXPECT_EQ(clip.sampleRate, engine::kSynthSampleRate);
    EXPECT_GE(clip.lengthSeconds(), want.minSeconds);
    EXPECT_LE(clip.lengthSeconds(), want.maxSeconds);
    EXPECT_NEAR(Peak(clip), want.peak, 0.001f);
    if (want.oneShot) {
      EXPECT_EQ(clip.samples.back(), 0) << "fades out, no click at the end";
      EXPECT_LT(Energy(clip, clip.lengthSeconds() - 0.01f, clip.lengthSeconds()), LoudestEnergy(clip) / 100);
    }
  }
}

TEST(SynthClips, SilentStandInsLastAsLongAsTheSounds) {
  const auto sounding = ClipsByName();
  const std::vector<engine::AudioClip> silent = engine::SilentClips();
  ASSERT_EQ(silent.size(), sounding.size());
  for (const engine::AudioClip& clip : silent) {
    SCOPED_TRACE(clip.name);
    ASSERT_TRUE(sounding.contains(clip.name));
    EXPECT_EQ(clip.sampleRate, sounding.at(clip.name).sampleRate);
    EXPECT_EQ(clip.samples.size(), sounding.at(clip.name).samples.size());
    EXPECT_EQ(Peak(clip), 0.0f);
  }
}

TEST(SynthClips, EachSoundHasItsCharacter) {
  const auto clips = ClipsByName();
  const engine::AudioClip& hit = clips.at("hit");
  const engine::AudioClip& explosion = clips.at("explosion");
  const engine::AudioClip& merge = clips.at("merge");
  const engine::AudioClip& music = clips.at("music_loop");

  EXPECT_GT(Energy(hit, 0.0f, 0.03f), 20 * Energy(hit, 0.1f, 0.2f)) << "a hit dies away fast";
  EXPECT_GT(Energy(explosion, 0.4f, 0.6f), Energy(hit, 0.1f, 0.2f)) << "an explosion lasts";
  EXPECT_LT(CrossingRate(explosion, 0.0f, 0.5f), CrossingRate(hit, 0.0f, 0.05f)) << "and sits lower";

  // E5 first, then A5 above it.
  EXPECT_GT(Strength(merge, 659.26, 0.0f, 0.1f), 5 * Strength(merge, 880.0, 0.0f, 0.1f));
  EXPECT_GT(Strength(merge, 880.0, 0.15f, 0.35f), Strength(merge, 659.26, 0.15f, 0.35f));

  // The music is in A minor: C natural, not C sharp; A, not A flat.
  EXPECT_GT(Strength(music, 523.25, 0.0f, 2.0f), 5 * Strength(music, 554.37, 0.0f, 2.0f));
  EXPECT_GT(Strength(music, 440.0, 0.0f, 2.0f), 5 * Strength(music, 415.30, 0.0f, 2.0f));

  // Its end runs into its start like any two neighbouring samples do.
  double steps = 0.0;
  for (std::size_t i = 1; i < music.samples.size(); ++i)
    steps += std::abs(music.samples[i] - music.samples[i - 1]);
  const double meanStep = steps / static_cast<double>(music.samples.size() - 1);
  EXPECT_LE(std::abs(music.samples.front() - music.samples.back()), 4 * meanStep);
  EXPECT_GT(Energy(music, 0.0f, 0.25f), 0.0) << "no silent gap at the seam";
  EXPECT_LT(std::sqrt(Energy(music, 0.0f, music.lengthSeconds())) / kFullScale, 0.15) << "kept quiet";
}

// The battle's sounds play many times a second, so each must be told apart by ear and stay out of
// the way of the others.
TEST(SynthClips, BattleSoundsAreShortAndDistinct) {
  const auto clips = ClipsByName();
  const engine::AudioClip& shot = clips.at("shot");
  const engine::AudioClip& launch = clips.at("launch");
  const engine::AudioClip& zap = clips.at("zap");

  // A shot is a bright blip: a tone above 1 kHz, gone within a few hundredths of a second.
  EXPECT_GT(CrossingRate(shot, 0.0f, 0.03f), 2000.0);
  EXPECT_GT(CrossingRate(shot, 0.0f, 0.01f), CrossingRate(shot, 0.03f, 0.05f)) << "its pitch falls";
  EXPECT_GT(Energy(shot, 0.0f, 0.02f), 50 * Energy(shot, 0.05f, 0.07f));

  // A launch swells in and rises: brighter at its end than at its start.
  EXPECT_GT(Energy(launch, 0.04f, 0.1f), Energy(launch, 0.0f, 0.02f)) << "no sudden onset";
  EXPECT_GT(CrossingRate(launch, 0.16f, 0.23f), 1.5 * CrossingRate(launch, 0.01f, 0.08f));

  // A zap is a low buzz that holds through most of its length.
  EXPECT_LT(CrossingRate(zap, 0.0f, 0.1f), CrossingRate(shot, 0.0f, 0.03f) / 4);
  EXPECT_GT(Energy(zap, 0.1f, 0.15f), Energy(zap, 0.0f, 0.05f) / 10);
  EXPECT_GT(Strength(zap, 240.0, 0.0f, 0.15f), Strength(zap, 1000.0, 0.0f, 0.15f)) << "rich low harmonics";
}

}  // namespace
