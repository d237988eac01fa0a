/*
 * Follows one finger from press to release, tints a graphic to match and raises the click. A
 * finger_ of -1 means no press is held; other fingers are ignored until it is released.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

Graphic* Button::targetGraphic() const {
  // Once a target has been set, even to null, the button's own graphic is no longer looked up.
  return targetSet_ ? target_.get() : GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
  // Clears the tint on the old graphic while it can still be found.
  if (Graphic* previous = targetGraphic()) previous->SetControlTint(kWhite);
  target_ = graphic;
  targetSet_ = true;
  ShowState();
}

void Button::ShowState() {
  Graphic* graphic = targetGraphic();
  if (graphic == nullptr) return;
  if (!interactable()) {
    graphic->SetControlTint(disabledTint);
  } else if (isPressed()) {
    graphic->SetControlTint(pressedTint);
  } else {
    graphic->SetControlTint(kWhite);
  }
}

bool Button::OnPointerDown(const PointerEvent& event) {
  if (!interactable() || finger_ >= 0) return false;
  finger_ = event.finger;
  over_ = true;
  ShowState();
  return true;
}

void Button::OnPointerMove(const PointerEvent& event) {
  if (event.finger != finger_) return;
  over_ = event.over;
  ShowState();
}

void Button::OnPointerUp(const PointerEvent& event) {
  if (event.finger != finger_) return;
  finger_ = -1;
  over_ = false;
  ShowState();
  // Needs the release over the button and the button still interactable. It runs last, so handlers
  // find the press already cleared.
  if (event.over && interactable()) onClick_.Invoke();
}

void Button::OnEnable() {
  ShowState();
}

void Button::OnDisable() {
  // A press does not survive the button going away; showing it again starts afresh.
  finger_ = -1;
  over_ = false;
  ShowState();
}

}  // namespace engine::ui
