#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// A finger as an interface control sees it, in canvas units.
struct PointerEvent {
  int finger = 0;
  Vec2 position;
  Vec2 pressPosition;  // where the finger went down
  // The topmost thing under the finger is the control or belongs to it.
  bool over = false;
};

// Base of the controls that take a finger (buttons, sliders). The world's UiRaycaster offers a
// finger that goes down over a control to it; a control that takes it gets the finger's moves
// and its release, wherever they happen.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

  // Returns whether the control takes the finger. A control that does not is still in the way:
  // the finger does not go to controls behind it.
  virtual bool OnPointerDown(const PointerEvent& event) = 0;
  virtual void OnPointerMove(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}

 protected:
  virtual void OnInteractableChanged() {}

 private:
  bool interactable_ = true;
};

}  // namespace engine::ui
