/*
 * Numbers silent channels upward from 0, starting over before the counter can overflow.
 */
#include <limits>

#include "engine/audio/AudioBackend.h"

namespace engine {

int SilentAudioBackend::Start(const std::shared_ptr<const AudioClip>&, bool, float) {
  if (nextChannel_ == std::numeric_limits<int>::max()) nextChannel_ = 0;
  return nextChannel_++;
}

}  // namespace engine
