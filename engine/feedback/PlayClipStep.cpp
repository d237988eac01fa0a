#include "engine/feedback/PlayClipStep.h"

namespace engine {

// Kept in its own file so that only sequences that play sound pull in the audio code.
bool PlayClipStep::Advance(FeedbackPlayer&, float) {
  if (AudioSource* source = source_.get()) source->Play();
  return true;
}

}  // namespace engine
