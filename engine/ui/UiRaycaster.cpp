#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

std::vector<GameObject*> UiRaycaster::RaycastAll(Vec2 point) const {
  std::vector<GameObject*> hits;
  for (const RaycastTarget* target : targets_) {
    if (target->rect().Contains(point)) hits.push_back(&target->gameObject());
  }
  return hits;
}

void UiRaycaster::Register(RaycastTarget& target) {
  if (std::find(targets_.begin(), targets_.end(), &target) == targets_.end()) targets_.push_back(&target);
}

void UiRaycaster::Unregister(RaycastTarget& target) {
  std::erase(targets_, &target);
}

void RaycastTarget::OnEnable() {
  raycaster_ = world().GetSubsystem<UiRaycaster>();
  if (raycaster_ != nullptr) raycaster_->Register(*this);
}

void RaycastTarget::OnDisable() {
  // The world tears its scenes down before its subsystems, so the raycaster is still alive here.
  if (raycaster_ != nullptr) raycaster_->Unregister(*this);
  raycaster_ = nullptr;
}

}  // namespace engine
