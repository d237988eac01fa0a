#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/meta/screens/BaseMenuPanel.h"

namespace Kelvora::Mirrowen {

// The segment the menu opens on, after every load: the battle panel.
inline constexpr int kFirstMenuSegment = 2;

// Shows one menu panel at a time, chosen by the bottom bar's segment index. At its start it
// readies every panel (Init, then Hide) and shows segment kFirstMenuSegment.
class UIMenuManager : public engine::Component {
 public:
  // Authored: the panels by segment index; an empty entry shows nothing.
  std::vector<engine::Ref<BaseMenuPanel>> panels;

  // Hides the panel on screen and shows the one at `index`; nothing when it is already shown.
  // An index outside `panels` is refused with an error and changes nothing.
  void OnSegmentChanged(int index);

  // The index of the panel on screen; -1 before the first.
  int previousPanelIndex() const { return previousPanelIndex_; }

  void Start() override;

 private:
  int previousPanelIndex_ = -1;
};

}  // namespace Kelvora::Mirrowen
