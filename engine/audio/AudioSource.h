#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip through the world's audio system (silent when there is no audio device).
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;

  // Starts the clip from the beginning; without a clip it does nothing.
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  int voice_ = -1;  // the audio system's handle of the sound now playing
};

}  // namespace engine
