/*
 * Runs the slide show as an endless coroutine, launched by Start if there is at least one slide.
 */
#include "game/shell/ImageSequencer.h"

#include "engine/core/GameObject.h"

namespace Kelvora {

void ImageSequencer::Start() {
  if (images.empty()) return;
  displayImage = GetComponent<engine::ui::Image>();
  StartRoutine(Play());
}

void ImageSequencer::Show(int index) {
  if (displayImage) displayImage->sprite = images[static_cast<std::size_t>(index)];
}

engine::Routine ImageSequencer::Play() {
  currentIndex_ = 0;
  // Counted once, so images must not shrink while the routine runs.
  const int count = static_cast<int>(images.size());
  while (true) {
    // Slide 0 is still on screen during this wait. With a single slide the index never reaches 1
    // and the delay is not used.
    if (currentIndex_ == 1) co_await engine::WaitSeconds(delayBeforeStart);
    Show(currentIndex_);
    co_await engine::WaitSeconds(delayBetweenImages);
    ++currentIndex_;
    if (currentIndex_ < count) continue;
    co_await engine::WaitSeconds(delayAfterLastImage);
    currentIndex_ = 0;
  }
}

}  // namespace Kelvora
