#include "engine/audio/SynthClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

#include "engine/audio/ClipLibrary.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Lengths of the clips, shared with their silent stand-ins.
constexpr float kTickSeconds = 0.04f;
constexpr float kClickSeconds = 0.05f;
constexpr float kHitSeconds = 0.2f;
constexpr float kExplosionSeconds = 1.5f;
constexpr float kMergeSeconds = 0.6f;
constexpr float kShotSeconds = 0.08f;
constexpr float kLaunchSeconds = 0.25f;
constexpr float kZapSeconds = 0.2f;
constexpr float kChordSeconds = 2.0f;
constexpr int kMusicChords = 4;
constexpr float kMusicSeconds = kChordSeconds * static_cast<float>(kMusicChords);

// White noise in [-1, 1) from a fixed seed (xorshift32), independent of the game's random service.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

float Sine(double cycles) {
  return static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles));
}

// A sine wave by the two-term recurrence, one multiply a sample: the music layers many notes
// and is made at start-up, so it avoids a sin() per sample.
class SineOscillator {
 public:
  SineOscillator(double frequency, int sampleRate) {
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    coefficient_ = 2.0 * std::cos(step);
    previous_ = -std::sin(step);
  }
  float Next() {
    const double out = current_;
    const double next = coefficient_ * current_ - previous_;
    previous_ = current_;
    current_ = next;
    return static_cast<float>(out);
  }

 private:
  double coefficient_;
  double previous_;
  double current_ = 0.0;
};

// One-pole low-pass: gentle, never rings.
class LowPass {
 public:
  LowPass(float cutoffHz, int sampleRate) : sampleRate_(sampleRate) { SetCutoff(cutoffHz); }
  void SetCutoff(float cutoffHz) {
    coefficient_ = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(sampleRate_));
  }
  float Process(float input) {
    state_ += coefficient_ * (input - state_);
    return state_;
  }

 private:
  int sampleRate_;
  float coefficient_ = 1.0f;
  float state_ = 0.0f;
};

// A linear attack, then an exponential decay with time constant `decay`.
float Pluck(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float MidiToHz(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Scales the loudest sample to `peak` (of full scale) and converts to 16-bit.
AudioClip ToClip(std::string name, int sampleRate, const std::vector<float>& signal, float peak) {
  float loudest = 0.0f;
  for (float sample : signal) loudest = std::max(loudest, std::abs(sample));
  const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
  AudioClip clip{std::move(name), sampleRate, {}};
  clip.samples.reserve(signal.size());
  for (float sample : signal) {
    const float scaled = std::clamp(sample * gain, -1.0f, 1.0f) * 32767.0f;
    clip.samples.push_back(static_cast<std::int16_t>(std::lround(scaled)));
  }
  return clip;
}

// Ramps the last few milliseconds down so a one-shot never ends on a click.
void FadeOutTail(std::vector<float>& signal, int sampleRate) {
  const std::size_t fade = std::min(signal.size(), static_cast<std::size_t>(sampleRate / 200));
  for (std::size_t i = 0; i < fade; ++i) {
    signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
}

std::vector<float> Silence(float seconds, int sampleRate) {
  return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)), 0.0f);
}

float SecondsAt(std::size_t index, int sampleRate) {
  return static_cast<float>(index) / static_cast<float>(sampleRate);
}

AudioClip MakeTick(int rate) {
  std::vector<float> signal = Silence(kTickSeconds, rate);
  Noise noise(0x7157u);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = SecondsAt(i, rate);
    const float tone = Sine(1800.0 * t) * Pluck(t, 0.0005f, 0.006f);
    const float click = noise.Next() * Pluck(t, 0.0002f, 0.0015f);
    signal[i] = tone + 0.3f * click;
  }
  FadeOutTail(signal, rate);
  return ToClip("tick", rate, signal, 0.35f);
}

// Softer and lower than the tick, so a button press is not taken for the countdown.
AudioClip MakeClick(int rate) {
  std::vector<float> signal = Silence(kClickSeconds, rate);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = SecondsAt(i, rate);
    signal[i] =
        Sine(900.0 * t) * Pluck(t, 0.001f, 0.01f) + 0.5f * Sine(1350.0 * t) * Pluck(t, 0.001f, 0.005f);
  }
  FadeOutTail(signal, rate);
  return ToClip("click", rate, signal, 0.3f);
}

AudioClip MakeHit(int rate) {
  std::vector<float> signal = Silence(kHitSeconds, rate);
  Noise noise(0x417u);
  LowPass filter(3500.0f, rate);
  double phase = 0.0;  // in cycles
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = SecondsAt(i, rate);
    const float burst = filter.Process(noise.Next()) * Pluck(t, 0.001f, 0.03f);
    // A thud under the burst, its pitch falling from 220 Hz towards 90 Hz.
    const float pitch = 90.0f + 130.0f * std::exp(-t / 0.03f);
    phase += pitch / static_cast<double>(rate);
    const float thud = Sine(phase) * Pluck(t, 0.001f, 0.05f);
    signal[i] = burst + 0.6f * thud;
  }
  FadeOutTail(signal, rate);
  return ToClip("hit", rate, signal, 0.5f);
}

AudioClip MakeExplosion(int rate) {
  std::vector<float> signal = Silence(kExplosionSeconds, rate);
  Noise noise(0xB00Au);
  LowPass first(1400.0f, rate);
  LowPass second(1400.0f, rate);
  double phase = 0.0;  // in cycles
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = SecondsAt(i, rate);
    // The rumble darkens as it fades.
    const float cutoff = 120.0f + 1280.0f * std::exp(-t / 0.25f);
    first.SetCutoff(cutoff);
    second.SetCutoff(cutoff);
    const float rumble = second.Process(first.Process(noise.Next())) * Pluck(t, 0.005f, 0.4f);
    const float pitch = 35.0f + 35.0f * std::exp(-t / 0.2f);
    phase += pitch / static_cast<double>(rate);
    const float boom = Sine(phase) * Pluck(t, 0.005f, 0.3f);
    signal[i] = rumble + 0.25f * boom;
  }
  FadeOutTail(signal, rate);
  return ToClip("explosion", rate, signal, 0.6f);
}

// A bell-like tone: a sine with a few quickly fading overtones.
float Chime(float frequency, float t) {
  if (t < 0.0f) return 0.0f;
  const float body = Sine(frequency * t) * Pluck(t, 0.003f, 0.18f);
  const float shimmer =
      (0.3f * Sine(2.0 * frequency * t) + 0.15f * Sine(3.0 * frequency * t)) * Pluck(t, 0.003f, 0.06f);
  return body + shimmer;
}

AudioClip MakeMerge(int rate) {
  std::vector<float> signal = Silence(kMergeSeconds, rate);
  const float low = MidiToHz(76);   // E5
  const float high = MidiToHz(81);  // A5
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = SecondsAt(i, rate);
    signal[i] = 0.8f * Chime(low, t) + Chime(high, t - 0.12f);
  }
  FadeOutTail(signal, rate);
  return ToClip("merge", rate, signal, 0.45f);
}

AudioClip MakeShot(int rate) {
  std::vector<float> signal = Silence(kShotSeconds, rate);
  double phase = 0.0;  // in cycles
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = SecondsAt(i, rate);
    // A quick fall from 2.4 kHz to 1.2 kHz; the third harmonic gives it its edge.
    const float pitch = 1200.0f + 1200.0f * std::exp(-t / 0.015f);
    phase += pitch / static_cast<double>(rate);
    const float tone = Sine(phase) + 0.35f * Sine(3.0 * phase);
    signal[i] = tone * Pluck(t, 0.001f, 0.018f);
  }
  FadeOutTail(signal, rate);
  return ToClip("shot", rate, signal, 0.3f);
}

AudioClip MakeLaunch(int rate) {
  std::vector<float> signal = Silence(kLaunchSeconds, rate);
  Noise noise(0x1A0Cu);
  LowPass filter(300.0f, rate);
  double phase = 0.0;  // in cycles
  constexpr float kPeakAt = 0.07f;
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = SecondsAt(i, rate);
    const float progress = t / kLaunchSeconds;
    // Air opening up (300 Hz to 6 kHz) over a tone climbing two octaves. The noise is scaled back
    // by how much more of it a wider filter passes, so it grows brighter, not louder.
    const float cutoff = 300.0f * std::pow(20.0f, progress);
    filter.SetCutoff(cutoff);
    const float pass = 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate));
    const float air = filter.Process(noise.Next()) / std::sqrt(pass / (2.0f - pass));
    const float pitch = 180.0f * std::pow(4.0f, progress);
    phase += pitch / static_cast<double>(rate);
    // In over the first 70 ms, then out to nothing at the end.
    const float fall = (kLaunchSeconds - t) / (kLaunchSeconds - kPeakAt);
    const float swell = t < kPeakAt ? t / kPeakAt : fall * fall;
    signal[i] = (air + 0.3f * Sine(phase)) * swell;
  }
  FadeOutTail(signal, rate);
  return ToClip("launch", rate, signal, 0.35f);
}

AudioClip MakeZap(int rate) {
  std::vector<float> signal = Silence(kZapSeconds, rate);
  LowPass filter(3000.0f, rate);
  double phase = 0.0;  // in cycles
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = SecondsAt(i, rate);
    // A sawtooth around 120 Hz that wobbles in pitch and flutters in level: a buzz.
    const float pitch = 120.0f + 25.0f * Sine(18.0 * t);
    phase += pitch / static_cast<double>(rate);
    const float saw = static_cast<float>(2.0 * (phase - std::floor(phase + 0.5)));
    const float flutter = 0.6f + 0.4f * Sine(40.0 * t);
    signal[i] = filter.Process(saw) * flutter * Pluck(t, 0.005f, 0.09f);
  }
  FadeOutTail(signal, rate);
  return ToClip("zap", rate, signal, 0.3f);
}

// One note of the music: a sine (and optionally an octave overtone and a slightly detuned twin
// that beats slowly against it) under a linear attack, a hold and an exponential decay.
struct Note {
  float start;    // seconds into the loop
  float seconds;  // how long it is rendered, tail included
  float frequency;
  float level;
  float attack;
  float hold;
  float decay;            // time constant of the fall after the hold
  float overtone = 0.0f;  // level of the octave partial
  float detune = 0.0f;    // the twin sits this ratio above; 0 for none
};

// Adds `note` into a looping buffer: whatever runs past the end wraps to the beginning, so the
// loop has no seam.
void AddNote(std::vector<float>& loop, int rate, const Note& note) {
  const auto samples = [rate](float seconds) {
    return static_cast<std::size_t>(seconds * static_cast<float>(rate));
  };
  const std::size_t attackEnd = std::max<std::size_t>(samples(note.attack), 1);
  const std::size_t holdEnd = attackEnd + samples(note.hold);
  const std::size_t count = samples(note.seconds);
  const float fall = std::exp(-1.0f / (note.decay * static_cast<float>(rate)));
  SineOscillator fundamental(note.frequency, rate);
  SineOscillator octave(2.0 * note.frequency, rate);
  SineOscillator twin(note.frequency * (1.0 + note.detune), rate);
  // The last few milliseconds ramp down, so cutting the tail short never clicks.
  const std::size_t fadeStart = count - std::min(count, samples(0.02f));
  float falling = 1.0f;
  std::size_t at = samples(note.start) % loop.size();
  for (std::size_t i = 0; i < count; ++i) {
    float envelope = 1.0f;
    if (i < attackEnd) {
      envelope = static_cast<float>(i) / static_cast<float>(attackEnd);
    } else if (i >= holdEnd) {
      envelope = falling;
      falling *= fall;
    }
    if (i >= fadeStart) envelope *= static_cast<float>(count - i) / static_cast<float>(count - fadeStart);
    float tone = fundamental.Next();
    if (note.overtone > 0.0f) tone += note.overtone * octave.Next();
    if (note.detune > 0.0f) tone += twin.Next();
    loop[at] += note.level * envelope * tone;
    if (++at == loop.size()) at = 0;
  }
}

// Low-passes a looping buffer as if it had already been playing round, so its end flows into
// its beginning.
void LowPassLoop(std::vector<float>& loop, float cutoffHz, int rate) {
  LowPass filter(cutoffHz, rate);
  for (float sample : loop) filter.Process(sample);
  for (float& sample : loop) sample = filter.Process(sample);
}

AudioClip MakeMusicLoop(int rate) {
  constexpr float kStepSeconds = 0.25f;  // eighth notes at 120 beats a minute
  // i - VI - III - VII in A minor, voiced close together so the pad barely moves.
  constexpr std::array<std::array<int, 3>, kMusicChords> kChords{{
      {57, 60, 64},  // A minor
      {57, 60, 65},  // F major
      {55, 60, 64},  // C major
      {55, 59, 62},  // G major
  }};
  constexpr std::array<int, 4> kBass{45, 41, 48, 43};
  constexpr std::array<int, 8> kArpeggio{0, 1, 2, 3, 1, 2, 3, 2};

  std::vector<float> loop = Silence(kMusicSeconds, rate);
  for (std::size_t chord = 0; chord < kChords.size(); ++chord) {
    const float start = kChordSeconds * static_cast<float>(chord);
    for (int pitch : kChords[chord]) {
      // The pad swells in and rings on into the next chord.
      AddNote(loop, rate,
              {.start = start,
               .seconds = kChordSeconds + 1.5f,
               .frequency = MidiToHz(pitch),
               .level = 0.12f,
               .attack = 0.6f,
               .hold = kChordSeconds - 0.6f,
               .decay = 0.5f,
               .detune = 0.003f});
    }
    for (float beat : {0.0f, 1.0f}) {
      AddNote(loop, rate,
              {.start = start + beat,
               .seconds = 1.5f,
               .frequency = MidiToHz(kBass[chord]),
               .level = 0.35f,
               .attack = 0.02f,
               .hold = 0.0f,
               .decay = 0.5f});
    }
    const std::array<int, 4> tones{kChords[chord][0] + 12, kChords[chord][1] + 12, kChords[chord][2] + 12,
                                   kChords[chord][0] + 24};
    for (std::size_t step = 0; step < kArpeggio.size(); ++step) {
      AddNote(loop, rate,
              {.start = start + kStepSeconds * static_cast<float>(step),
               .seconds = 1.0f,
               .frequency = MidiToHz(tones[static_cast<std::size_t>(kArpeggio[step])]),
               .level = 0.22f,
               .attack = 0.006f,
               .hold = 0.0f,
               .decay = 0.3f,
               .overtone = 0.2f});
    }
  }
  LowPassLoop(loop, 2500.0f, rate);
  return ToClip("music_loop", rate, loop, 0.3f);
}

}  // namespace

std::vector<AudioClip> SynthesizeClips(int sampleRate) {
  std::vector<AudioClip> clips;
  clips.push_back(MakeTick(sampleRate));
  clips.push_back(MakeClick(sampleRate));
  clips.push_back(MakeHit(sampleRate));
  clips.push_back(MakeExplosion(sampleRate));
  clips.push_back(MakeMerge(sampleRate));
  clips.push_back(MakeShot(sampleRate));
  clips.push_back(MakeLaunch(sampleRate));
  clips.push_back(MakeZap(sampleRate));
  clips.push_back(MakeMusicLoop(sampleRate));
  return clips;
}

std::vector<AudioClip> SilentClips(int sampleRate) {
  std::vector<AudioClip> clips;
  for (const auto& [name, seconds] :
       {std::pair{"tick", kTickSeconds}, std::pair{"click", kClickSeconds}, std::pair{"hit", kHitSeconds},
        std::pair{"explosion", kExplosionSeconds}, std::pair{"merge", kMergeSeconds},
        std::pair{"shot", kShotSeconds}, std::pair{"launch", kLaunchSeconds}, std::pair{"zap", kZapSeconds},
        std::pair{"music_loop", kMusicSeconds}}) {
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    clips.push_back(AudioClip{name, sampleRate, std::vector<std::int16_t>(count, 0)});
  }
  return clips;
}

void AddSilentClips(ClipLibrary& library) {
  static const std::vector<std::shared_ptr<const AudioClip>> shared = [] {
    std::vector<std::shared_ptr<const AudioClip>> made;
    for (AudioClip& clip : SilentClips()) made.push_back(std::make_shared<const AudioClip>(std::move(clip)));
    return made;
  }();
  for (const auto& clip : shared) library.Add(clip);
}

void AddSynthesizedClips(ClipLibrary& library) {
  // Immutable and the same for everyone, so one copy serves every world.
  static const std::vector<std::shared_ptr<const AudioClip>> shared = [] {
    std::vector<std::shared_ptr<const AudioClip>> made;
    for (AudioClip& clip : SynthesizeClips())
      made.push_back(std::make_shared<const AudioClip>(std::move(clip)));
    return made;
  }();
  for (const auto& clip : shared) library.Add(clip);
}

}  // namespace engine
