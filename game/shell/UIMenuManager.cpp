/*
 * Switches between menu panels by index, hiding the old one before showing the new. Start
 * initialises and hides them all first, so only the opening segment is left showing.
 */
#include "game/shell/UIMenuManager.h"

#include <cstddef>

#include "engine/core/Log.h"

namespace Kelvora::Mirrowen {

void UIMenuManager::Start() {
  for (BaseMenuPanel* panel : engine::Live(panels)) {
    panel->Init();
    panel->Hide();
  }
  OnSegmentChanged(kFirstMenuSegment);
}

void UIMenuManager::OnSegmentChanged(int index) {
  if (index == previousPanelIndex_) return;
  if (index < 0 || static_cast<std::size_t>(index) >= panels.size()) {
    engine::Log::Error("UIMenuManager: there is no panel {} (the menu has {}); the panel on screen stays",
                       index, panels.size());
    return;
  }
  if (previousPanelIndex_ >= 0) {
    if (BaseMenuPanel* previous = panels[static_cast<std::size_t>(previousPanelIndex_)].get())
      previous->Hide();
  }
  // Stored even when the entry is empty: the screen then shows no panel, and the next change has
  // nothing to hide.
  previousPanelIndex_ = index;
  if (BaseMenuPanel* next = panels[static_cast<std::size_t>(index)].get()) next->Show();
}

}  // namespace Kelvora::Mirrowen
