#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Where the audio system's voices sound. It only starts and stops clips on its channels; the
// audio system keeps the book of what plays (clip, loop, volume, time).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Whether the sound reaches an audio device.
  virtual bool hasDevice() const = 0;
  // Starts `clip` at `volume` (0..1), looping for ever when `loop` is set. Returns the channel
  // it plays on, or -1 when it could not start. A channel number comes back only once the
  // clip on it has ended.
  virtual int Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  virtual void Halt(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  // Whether the channel is still sounding; a backend that cannot tell answers true.
  virtual bool Sounding(int channel) const = 0;
};

// Plays nothing, for headless runs and machines without an audio device; the audio system's
// clock still ends one-shot clips when they would have ended.
class SilentAudioBackend final : public AudioBackend {
 public:
  bool hasDevice() const override { return false; }
  int Start(const std::shared_ptr<const AudioClip>&, bool, float) override;
  void Halt(int) override {}
  void SetVolume(int, float) override {}
  bool Sounding(int) const override { return true; }

 private:
  int nextChannel_ = 0;
};

// The SDL2_mixer output (44100 Hz, 16-bit), or null with the SDL error in `error` when no audio
// device opens.
std::unique_ptr<AudioBackend> OpenMixerAudioBackend(std::string& error);

}  // namespace engine
