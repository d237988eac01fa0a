#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/pool/IPoolable.h"

namespace Kelvora::Drovane::Gameplay {

// What a carrier leaves where it hits: a pooled object that plays its hit feedback (the hit
// sound) each time it is placed. The carrier itself goes back to its pool at the hit, which would
// cut any sound of its own; this copy stays until its despawn delay has passed.
class CarrierHitEffect : public engine::Component, public engine::IPoolable {
 public:
  engine::Ref<engine::FeedbackPlayer> hitFeedback;

  void OnTakenFromPool() override {
    if (engine::FeedbackPlayer* feedback = hitFeedback.get()) feedback->Play();
  }
};

}  // namespace Kelvora::Drovane::Gameplay
