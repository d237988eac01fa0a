#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class CanvasRenderMode {
  ScreenOverlay,  // covers the whole reference canvas, over the world
  World,          // a rectangle in the world, centred on its object, seen through the main camera
};

// The root of an interface tree. It draws the graphics of its object and the objects below it in
// hierarchy order, depth first, so parents lie behind their children and later siblings in
// front of earlier ones. Before drawing, and before the pointer is tested against it, it brings
// the layout groups below it up to date. A canvas further down the tree draws its own part.
//
// A screen overlay canvas covers the whole reference canvas (1080 x 1920 units); screen canvases
// stack by sortingOrder over the world, and the pointer hits them in the same order.
//
// A world canvas is a rectangle of `worldSize` layout units, `unitsPerWorldUnit` of them to a
// world unit, centred on its object's world position and scaled with it (rotation is ignored):
// price tags, level labels and health bars that follow what they belong to. Its elements are
// laid out in it exactly as in a screen canvas. It is drawn in the world pass through the main
// camera, sorted with the other world drawables by sortingOrder; without a main camera it draws
// nothing. World canvases never take pointer hits: taps on them reach the world below.
class Canvas final : public Drawable, public RaycastLayer {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
  // World mode only: the canvas' size in its own layout units, and how many of them make one
  // world unit.
  Vec2 worldSize{200.0f, 60.0f};
  float unitsPerWorldUnit = 100.0f;

  bool isWorldSpace() const { return renderMode == CanvasRenderMode::World; }

  DrawSpace drawSpace() const override { return isWorldSpace() ? DrawSpace::World : DrawSpace::Canvas; }
  void Draw(DrawContext& context) override;
  void SkipDraw(const DrawContext& context) override;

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
