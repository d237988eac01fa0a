#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Color.h"

namespace engine::ui {

class Button;

// A row of options of which one is selected: tapping an option's button selects it. The
// selection starts empty (-1). onSelectionChanged runs with the new index when the selection
// changes, not when the selected option is tapped again.
class SegmentSwitch final : public Component {
 public:
  // When set, each option's button graphic takes the selected or the deselected colour.
  bool tintOptions = true;
  Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color deselectedColor{0.55f, 0.55f, 0.6f, 1.0f};

  // The next option, by index in the order added.
  int AddOption(Button& button);
  std::size_t optionCount() const { return options_.size(); }
  Button* option(std::size_t index) const;

  int selectedIndex() const { return selected_; }
  // Out-of-range indices select nothing (-1).
  void Select(int index);
  void SelectWithoutNotify(int index);

  Signal<int>& onSelectionChanged() { return onSelectionChanged_; }

 private:
  struct Option {
    Ref<Button> button;
    // Taken off the button when the switch goes.
    Connection click;
  };

  bool Set(int index);
  void ShowSelection();

  std::vector<Option> options_;
  int selected_ = -1;
  Signal<int> onSelectionChanged_;
};

}  // namespace engine::ui
