#pragma once

#include <optional>

namespace Kelvora {

// Lets a repeated refusal message through at most once per `delay` seconds of game time; the
// first always passes, so a refusal right after a page opens is still shown.
class AnnouncementThrottle {
 public:
  // True when a message may be shown at `now`, which then counts as the last one shown.
  bool Allow(float now, float delay) {
    if (last_ && now - *last_ <= delay) return false;
    last_ = now;
    return true;
  }

 private:
  std::optional<float> last_;
};

}  // namespace Kelvora
