#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Kelvora {

// Looping background music on the audio source of its object. The source's volume when the
// player is added is the music's own level; the player's music volume scales it.
class BGMPlayer : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> bgm;
  bool toggleOnEnable = true;
  bool PlayOnAwake = true;

  // The player's music volume, 0..1, for every music player; a change reaches playing music
  // within a frame.
  static float MusicVolume();
  static void SetMusicVolume(float volume);

  void Awake() override;
  void Update() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
  float ownVolume_ = 1.0f;
};

}  // namespace Kelvora
