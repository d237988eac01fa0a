#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/tween/UiTransition.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Kelvora::Mirrowen {

// Colours the menu's bottom bar: the selected segment button in `colorActive`, raised by
// `activeScale`, the others in `colorInActive`; a button left eases back to its resting size
// with `sizeReset`. Starts with every button inactive and segment kFirstMenuSegment selected.
class BottomHUDController : public engine::Component {
 public:
  // Authored.
  engine::Color colorActive{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color colorInActive{0.5f, 0.5f, 0.5f, 1.0f};
  // The segment buttons and the images tinted, by the same index.
  std::vector<engine::Ref<engine::ui::RectTransform>> buttons;
  std::vector<engine::Ref<engine::ui::Image>> buttonsImages;
  // Aimed at the button left when the selection moves on.
  engine::Ref<engine::UiTransition> sizeReset;
  // The selected button's scale over its resting size.
  engine::Vec3 activeScale{1.0f, 1.0f, 1.0f};

  // Selects button `value`. An index outside `buttons` or `buttonsImages` is refused with an
  // error and changes nothing.
  void OnSegmentChanged(int value);

  int selectedIndex() const { return _previousState; }

  void Start() override;

 private:
  void Tint(int index, engine::Color color) const;

  int _previousState = -1;
};

}  // namespace Kelvora::Mirrowen
