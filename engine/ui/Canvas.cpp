#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

template <class Visit>
void Canvas::Walk(GameObject& object, Visit& visit) {
  if (!object.activeInHierarchy()) return;
  if (&object != &gameObject()) {
    const Canvas* nested = object.GetComponent<Canvas>();
    if (nested != nullptr && nested->isActiveAndEnabled()) return;  // it draws its own part
  }
  visit(object);
  for (std::size_t i = 0; i < object.childCount(); ++i) Walk(object.GetChild(i), visit);
}

void Canvas::UpdateLayout() {
  // Parents first: a group's own rectangle may come from the group above it.
  // By index: a canvas is walked every frame, and building lists of components allocated each time.
  auto rebuild = [](GameObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      auto* group = dynamic_cast<LayoutGroup*>(&object.componentAt(i));
      if (group != nullptr && group->isActiveAndEnabled()) group->RebuildIfDirty();
    }
  };
  Walk(gameObject(), rebuild);
}

void Canvas::Draw(DrawContext& context) {
  if (isWorldSpace() && context.camera == nullptr) return;
  UpdateLayout();
  auto draw = [&context](GameObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      auto* graphic = dynamic_cast<Graphic*>(&object.componentAt(i));
      if (graphic != nullptr && graphic->isActiveAndEnabled()) graphic->DrawGraphic(context);
    }
  };
  Walk(gameObject(), draw);
}

void Canvas::SkipDraw(const DrawContext& context) {
  // What is read between frames (button rects the game taps) stays laid out as if drawn.
  if (isWorldSpace() && context.camera == nullptr) return;
  UpdateLayout();
}

void Canvas::CollectHits(Vec2 point, std::vector<GameObject*>& hits) {
  if (isWorldSpace()) return;  // labels over the world never keep a tap from it
  UpdateLayout();
  std::vector<GameObject*> inDrawOrder;
  auto test = [&](GameObject& object) {
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
      if (graphic->isActiveAndEnabled() && graphic->raycastTarget && graphic->Raycast(point)) {
        inDrawOrder.push_back(&object);
        return;
      }
    }
  };
  Walk(gameObject(), test);
  hits.insert(hits.end(), inDrawOrder.rbegin(), inDrawOrder.rend());
}

void Canvas::OnEnable() {
  Drawable::OnEnable();
  raycaster_ = world().GetSubsystem<UiRaycaster>();
  if (raycaster_ != nullptr) raycaster_->Register(*this);
}

void Canvas::OnDisable() {
  Drawable::OnDisable();
  if (raycaster_ != nullptr) raycaster_->Unregister(*this);
  raycaster_ = nullptr;
}

}  // namespace engine::ui
