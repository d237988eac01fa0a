#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip through the world's audio system (silent when there is no audio device). A world
// without an audio system plays nothing. The sound stops when the source is disabled or
// destroyed.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  // Read when playing starts.
  bool loop = false;
  // 0..1; a change reaches the playing sound at the next update.
  float volume = 1.0f;
  // Whose volume setting scales it (effects or music); read when playing starts.
  AudioGroup group = AudioGroup::Effects;

  // Starts the clip from the beginning; without a clip, or while the source is disabled or its
  // object inactive, it does nothing.
  void Play();
  void Stop();
  bool isPlaying() const;

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int voice_ = -1;  // the audio system's handle of the sound now playing
  float playingVolume_ = 1.0f;
};

}  // namespace engine
