/*
 * Moves the bottom bar's highlight from one button to the next: the button being left is tinted
 * back and eased down, then the new one is tinted and scaled up. _previousState carries the
 * selection between calls and is -1 until Start makes the first one. One transition serves all the
 * buttons, so it is retargeted as the selection moves.
 */
#include "game/shell/BottomHUDController.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/UIMenuManager.h"

namespace Kelvora::Mirrowen {

void BottomHUDController::Start() {
  for (engine::ui::Image* image : engine::Live(buttonsImages)) image->SetColor(colorInActive);
  OnSegmentChanged(kFirstMenuSegment);
}

void BottomHUDController::OnSegmentChanged(int value) {
  // The sign is tested before the cast, since -1 as a size_t would become a huge index.
  if (value < 0 || static_cast<std::size_t>(value) >= buttons.size() ||
      static_cast<std::size_t>(value) >= buttonsImages.size()) {
    engine::Log::Error("BottomHUDController: there is no button {} (the bar has {} buttons, {} images)",
                       value, buttons.size(), buttonsImages.size());
    return;
  }
  // Selecting the button that is already selected passes through here too: its reset starts, then
  // the check further down stops it and the raise is applied again.
  if (_previousState != -1) {
    Tint(_previousState, colorInActive);
    engine::ui::RectTransform* left = buttons[static_cast<std::size_t>(_previousState)].get();
    if (engine::UiTransition* reset = sizeReset.get(); reset != nullptr && left != nullptr) {
      // A button still easing back from an earlier change comes to rest at once.
      if (engine::GameObject* easing = reset->target(); reset->IsPlaying() && easing != nullptr)
        easing->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
      reset->SetTarget(&left->gameObject());
      reset->Play();
    } else if (left != nullptr) {
      left->gameObject().transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
  }
  _previousState = value;
  Tint(value, colorActive);
  if (engine::ui::RectTransform* chosen = buttons[static_cast<std::size_t>(value)].get()) {
    // A transition still easing this button back would undo the raise.
    if (engine::UiTransition* reset = sizeReset.get();
        reset != nullptr && reset->target() == &chosen->gameObject())
      reset->Stop();
    chosen->gameObject().transform().SetLocalScale(activeScale);
  }
}

void BottomHUDController::Tint(int index, engine::Color color) const {
  if (engine::ui::Image* image = buttonsImages[static_cast<std::size_t>(index)].get()) image->SetColor(color);
}

}  // namespace Kelvora::Mirrowen
