/*
 * Finds the interface objects under a point and routes each finger to one control. RaycastTargets
 * register as layers while enabled; PointerDown takes the topmost hit and climbs through its
 * parents to the first enabled control. If that control takes the finger, a Hold records it, and
 * PointerMove and PointerUp go to the holder wherever the finger is, casting again only to fill in
 * the event's over flag.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"

namespace engine {

std::vector<GameObject*> UiRaycaster::RaycastAll(Vec2 point) const {
  // Later registrations lie above earlier ones of the same order.
  std::vector<RaycastLayer*> ordered(layers_.rbegin(), layers_.rend());
  // The sort has to be stable to keep the reversed registration order among equals: A, B, C with
  // orders 0, 1, 0 come out as B, C, A.
  std::stable_sort(ordered.begin(), ordered.end(), [](const RaycastLayer* a, const RaycastLayer* b) {
    return a->raycastOrder() > b->raycastOrder();
  });
  std::vector<GameObject*> collected;
  for (RaycastLayer* layer : ordered) layer->CollectHits(point, collected);
  std::vector<GameObject*> hits;
  hits.reserve(collected.size());
  for (GameObject* object : collected) {
    // An object reported more than once keeps its first, topmost place.
    if (std::find(hits.begin(), hits.end(), object) == hits.end()) hits.push_back(object);
  }
  return hits;
}

GameObject* UiRaycaster::RaycastTopmost(Vec2 point) const {
  const std::vector<GameObject*> hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front();
}

void UiRaycaster::Register(RaycastLayer& layer) {
  if (std::find(layers_.begin(), layers_.end(), &layer) == layers_.end()) layers_.push_back(&layer);
}

void UiRaycaster::Unregister(RaycastLayer& layer) {
  std::erase(layers_, &layer);
}

PointerOutcome UiRaycaster::PointerDown(int finger, Vec2 point) {
  // A finger that goes down again without a release loses its old hold, and that control gets no
  // OnPointerUp.
  std::erase_if(holds_, [finger](const Hold& hold) { return hold.finger == finger; });
  PointerOutcome outcome;
  GameObject* top = RaycastTopmost(point);
  if (top == nullptr) return outcome;
  outcome.overInterface = true;
  for (GameObject* object = top; object != nullptr; object = object->parent()) {
    for (ui::Selectable* control : object->GetComponents<ui::Selectable>()) {
      if (!control->isActiveAndEnabled()) continue;
      // The first control in the way decides, whether it takes the finger or not.
      if (control->OnPointerDown(ui::PointerEvent{finger, point, point, true})) {
        holds_.push_back(Hold{finger, Ref<Component>(control), point});
        outcome.taken = true;
      }
      return outcome;
    }
  }
  return outcome;
}

const UiRaycaster::Hold* UiRaycaster::FindHold(int finger) const {
  for (const Hold& hold : holds_) {
    if (hold.finger == finger) return &hold;
  }
  return nullptr;
}

// Null also while the holding control is disabled. The hold itself stays, so a control enabled
// again before the release gets the finger's moves again.
ui::Selectable* UiRaycaster::HolderOf(int finger) const {
  const Hold* hold = FindHold(finger);
  auto* control = hold != nullptr ? dynamic_cast<ui::Selectable*>(hold->control.get()) : nullptr;
  return control != nullptr && control->isActiveAndEnabled() ? control : nullptr;
}

bool UiRaycaster::IsOver(const ui::Selectable& control, Vec2 point) const {
  // Climbing from the topmost hit makes a control's children count as the control, while anything
  // unrelated lying above it does not.
  for (GameObject* object = RaycastTopmost(point); object != nullptr; object = object->parent()) {
    if (object == &control.gameObject()) return true;
  }
  return false;
}

void UiRaycaster::PointerMove(int finger, Vec2 point) {
  ui::Selectable* control = HolderOf(finger);
  if (control == nullptr) return;
  const Vec2 press = FindHold(finger)->pressPosition;
  control->OnPointerMove(ui::PointerEvent{finger, point, press, IsOver(*control, point)});
}

void UiRaycaster::PointerUp(int finger, Vec2 point) {
  ui::Selectable* control = HolderOf(finger);
  const Hold* hold = FindHold(finger);
  // Copied now because the erase below leaves `hold` dangling.
  const Vec2 press = hold != nullptr ? hold->pressPosition : point;
  // Let go first: a release handler may press again or ask who holds what.
  std::erase_if(holds_, [finger](const Hold& held) { return held.finger == finger; });
  if (control == nullptr) return;
  control->OnPointerUp(ui::PointerEvent{finger, point, press, IsOver(*control, point)});
}

void RaycastTarget::CollectHits(Vec2 point, std::vector<GameObject*>& hits) {
  if (rect_.Contains(point)) hits.push_back(&gameObject());
}

void RaycastTarget::OnEnable() {
  // Kept until OnDisable, so that the target leaves the same raycaster it joined.
  raycaster_ = world().GetSubsystem<UiRaycaster>();
  if (raycaster_ != nullptr) raycaster_->Register(*this);
}

void RaycastTarget::OnDisable() {
  // The world tears its scenes down before its subsystems, so the raycaster is still alive here.
  if (raycaster_ != nullptr) raycaster_->Unregister(*this);
  raycaster_ = nullptr;
}

}  // namespace engine
