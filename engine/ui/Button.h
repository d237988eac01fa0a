#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Color.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;

// A control tapped with a finger: onClick runs when a finger goes down on it and comes up over
// it again. While held with the finger over it the button darkens; a button that is not
// interactable is dimmed, takes no finger and still keeps touches from what lies behind it.
class Button final : public Selectable {
 public:
  // Multiplies the target graphic's colour while pressed and while not interactable.
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  Signal<>& onClick() { return onClick_; }

  // The graphic that shows the button's state: the first Graphic of its object unless set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  // A finger holds the button and is over it.
  bool isPressed() const { return finger_ >= 0 && over_; }

  bool OnPointerDown(const PointerEvent& event) override;
  void OnPointerMove(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnInteractableChanged() override { ShowState(); }

 private:
  void ShowState();

  Signal<> onClick_;
  Ref<Graphic> target_;
  bool targetSet_ = false;
  int finger_ = -1;  // the finger holding the button
  bool over_ = false;
};

}  // namespace engine::ui
