#pragma once

#include <vector>

#include "engine/render/Drawable.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// The root of an interface tree: it covers the whole reference canvas and draws the graphics of
// its object and the objects below it in hierarchy order, depth first, so parents lie behind
// their children and later siblings in front of earlier ones. Before drawing, and before the
// pointer is tested against it, it brings the layout groups below it up to date. A canvas
// further down the tree draws its own part. Canvases stack by sortingOrder like every canvas
// drawable, and the pointer hits them in the same order.
class Canvas final : public Drawable, public RaycastLayer {
 public:
  DrawSpace drawSpace() const override { return DrawSpace::Canvas; }
  void Draw(DrawContext& context) override;

  int raycastOrder() const override { return sortingOrder; }
  void CollectHits(Vec2 point, std::vector<GameObject*>& hits) override;

  // Rebuilds the layout groups below the canvas whose inputs changed.
  void UpdateLayout();

  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class Visit>
  void Walk(GameObject& object, Visit& visit);

  UiRaycaster* raycaster_ = nullptr;  // the one it registered with, if any
};

}  // namespace engine::ui
