#pragma once

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"

namespace engine {

// Starts the source's clip and finishes at once; the sound plays on by itself.
class PlayClipStep final : public FeedbackStep {
 public:
  explicit PlayClipStep(Ref<AudioSource> source) : source_(std::move(source)) {}
  bool Advance(FeedbackPlayer& player, float seconds) override;

 private:
  Ref<AudioSource> source_;
};

}  // namespace engine
