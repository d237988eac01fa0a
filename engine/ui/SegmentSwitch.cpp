/*
 * Links a row of buttons to one selected index: a click passes its option's index to Select, Set
 * stores it and repaints the buttons' graphics, and Select signals when Set reports a change.
 */
#include "engine/ui/SegmentSwitch.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

int SegmentSwitch::AddOption(Button& button) {
  const int index = static_cast<int>(options_.size());
  // The handler holds a Ref and tests it on each click, so a click does nothing once the switch is
  // gone or while it is disabled.
  Ref<SegmentSwitch> self(this);
  Connection click = button.onClick().Connect([self, index] {
    if (SegmentSwitch* segments = self.get(); segments != nullptr && segments->isActiveAndEnabled()) {
      segments->Select(index);
    }
  });
  options_.push_back(Option{Ref<Button>(button), std::move(click)});
  ShowSelection();
  return index;
}

Button* SegmentSwitch::option(std::size_t index) const {
  return index < options_.size() ? options_[index].button.get() : nullptr;
}

bool SegmentSwitch::Set(int index) {
  // With three options, 3 and -2 both become -1, which counts as a change only if something was
  // selected.
  if (index < 0 || index >= static_cast<int>(options_.size())) index = -1;
  const bool changed = index != selected_;
  selected_ = index;
  ShowSelection();
  return changed;
}

void SegmentSwitch::Select(int index) {
  if (Set(index)) onSelectionChanged_.Invoke(selected_);
}

void SegmentSwitch::SelectWithoutNotify(int index) {
  Set(index);
}

void SegmentSwitch::ShowSelection() {
  if (!tintOptions) return;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    Button* button = options_[i].button.get();
    Graphic* graphic = button != nullptr ? button->targetGraphic() : nullptr;
    if (graphic == nullptr) continue;
    graphic->SetColor(static_cast<int>(i) == selected_ ? selectedColor : deselectedColor);
  }
}

}  // namespace engine::ui
