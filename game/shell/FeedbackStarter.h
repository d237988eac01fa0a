#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"

namespace Kelvora {

// Plays the feedback sequence on its object when the object is created, starts or is enabled,
// as authored. Without a sequence it does nothing.
class FeedbackStarter : public engine::Component {
 public:
  bool playOnAwake = false;
  bool playOnStart = false;
  bool playOnEnable = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void PlayIf(bool wanted);

  engine::Ref<engine::FeedbackPlayer> feedback;
};

}  // namespace Kelvora
