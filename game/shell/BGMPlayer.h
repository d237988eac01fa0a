#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Kelvora {

// Looping background music on the audio source of its object, in the audio system's music group,
// whose volume the player's settings set.
class BGMPlayer : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> bgm;
  bool toggleOnEnable = true;
  bool PlayOnAwake = true;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace Kelvora
