/*
 * Tells derived controls about interactability only when the flag really flips.
 */
#include "engine/ui/Selectable.h"

namespace engine::ui {

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  OnInteractableChanged();
}

}  // namespace engine::ui
