/*
 * Shows and hides a menu page through its container object alone; without a live container, Show
 * and Hide do nothing and IsShown answers false.
 */
#include "game/meta/screens/BaseMenuPanel.h"

namespace Kelvora::Mirrowen {

void BaseMenuPanel::Show() {
  if (engine::GameObject* content = Container.get()) content->SetActive(true);
}

void BaseMenuPanel::Hide() {
  if (engine::GameObject* content = Container.get()) content->SetActive(false);
}

bool BaseMenuPanel::IsShown() const {
  const engine::GameObject* content = Container.get();
  return content != nullptr && content->activeSelf();
}

}  // namespace Kelvora::Mirrowen
