#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Subsystem.h"

namespace engine {

// What a voice is, for the listener's two volume controls.
enum class AudioGroup { Effects = 0, Music = 1 };

// One clip being played.
struct AudioVoice {
  int id = -1;
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;
  AudioGroup group = AudioGroup::Effects;
  // Unscaled seconds since it started, counted at the start of each frame.
  double elapsedSeconds = 0.0;

  // Seconds left: to the end of a one-shot clip, or to the end of the current pass of a loop.
  float remainingSeconds() const;
};

// The world's sound output. It keeps the book of the voices playing (clip, loop, volume, time)
// whatever the backend, so a one-shot clip stops counting as playing once its length has passed,
// with or without an audio device. Audio runs on unscaled time: pausing the game does not hold
// it. The synthesized clips (see SynthClips.h) are in clips() from the start: silent stand-ins of
// the same lengths until a device is open, the sounding ones from then on (a clip taken before
// stays silent, so scenes are built after the device opens).
//
// Crowds of one clip: a battle starts dozens of the same one-shot a second, and summed in full
// they would drown everything else, clip, and take every mixing channel. So for one-shot voices
// (loops are left alone: each has an owner that stops it):
// - a clip starts at most once a frame. Two copies started together add up in phase to twice
//   the level, so a further start in the same frame starts nothing (Play returns -1) and only
//   raises the frame's voice to the louder of the two volumes;
// - at most maxVoicesPerClip() voices of one clip play at once: a further start ends the
//   oldest of them first, whose tail matters least.
class AudioSystem : public Subsystem {
 public:
  // Silent until OpenDevice succeeds.
  AudioSystem();
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The SDL2_mixer output when `tryDevice` is set and a device opens; otherwise the silent
  // backend. A device that does not open is logged once as a warning naming the SDL error.
  static std::unique_ptr<AudioBackend> OpenBackend(bool tryDevice);

  // Switches to the audio device (see OpenBackend); returns whether one is open. What was
  // playing on the silent backend ends.
  bool OpenDevice();
  // Ends every voice and plays on `backend` from now on (null: the silent backend).
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  bool hasDevice() const { return backend_->hasDevice(); }

  ClipLibrary& clips() { return clips_; }
  const ClipLibrary& clips() const { return clips_; }

  // Starts `clip` and returns its voice id (not reused), or -1 when there is nothing to play
  // (no clip, an empty clip), the one-shot already started this frame (see above) or the
  // backend has no free channel. `volume` is clamped to 0..1.
  int Play(std::shared_ptr<const AudioClip> clip, bool loop = false, float volume = 1.0f,
           AudioGroup group = AudioGroup::Effects);
  // Unknown and ended voices are ignored.
  void Stop(int voice);
  void StopAll();
  bool IsPlaying(int voice) const;
  void SetVolume(int voice, float volume);

  // One-shot voices of one clip that may play at once; at least 1.
  static constexpr int kDefaultMaxVoicesPerClip = 4;
  int maxVoicesPerClip() const { return maxVoicesPerClip_; }
  void SetMaxVoicesPerClip(int count);

  // Scales every voice; 0..1.
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  // Scales every voice of `group` on top of the master volume; 0..1. The player's music and
  // effects settings.
  float groupVolume(AudioGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
  void SetGroupVolume(AudioGroup group, float volume);

  // The voice if it is still playing, else null.
  const AudioVoice* FindVoice(int voice) const;
  // Every voice still playing, oldest first.
  std::vector<AudioVoice> PlayingVoices() const;

  void BeginFrame(World& world) override;

 private:
  struct Entry {
    AudioVoice voice;
    int channel;
    std::uint64_t startFrame;
  };
  bool StillPlaying(const Entry& entry) const;
  const Entry* FindEntry(int voice) const;
  void FillClips();
  // The one-shot voice of `clip` started this frame and still playing, or null.
  Entry* StartedThisFrame(const AudioClip* clip);
  // Ends the oldest one-shot voices of `clip` until a new one fits under the limit.
  void MakeRoomFor(const AudioClip* clip);

  std::unique_ptr<AudioBackend> backend_;
  ClipLibrary clips_;
  std::vector<Entry> entries_;
  int nextVoice_ = 1;
  // What the backend plays `voice` at.
  float OutputVolume(const AudioVoice& voice) const;
  void ApplyVolumes();

  float masterVolume_ = 1.0f;
  float groupVolumes_[2] = {1.0f, 1.0f};
  int maxVoicesPerClip_ = kDefaultMaxVoicesPerClip;
  std::uint64_t frame_ = 0;  // frames begun, to tell starts of the same frame
  bool clipsSound_ = false;  // the synthesized clips have replaced the silent ones
};

}  // namespace engine
