#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// How an element's own layout coordinates land on the canvas: canvas = offset + local * scale,
// per axis. Unscaled elements share the canvas' coordinates.
struct CanvasSpace {
  Vec2 offset{};
  Vec2 scale{1.0f, 1.0f};

  Vec2 ToCanvas(Vec2 local) const { return {offset.x + local.x * scale.x, offset.y + local.y * scale.y}; }
  Vec2 FromCanvas(Vec2 canvas) const;
  CanvasRect ToCanvas(const CanvasRect& local) const;
};

// An element's rectangle in its own layout coordinates and where those land on the canvas.
struct ElementFrame {
  CanvasRect rect;
  CanvasSpace space;
  // Canvas units per layout unit at the root of the element's canvas, before the elements' own
  // scales: 1 on a screen canvas, the camera's and the object's magnification on a world one.
  // Text is rasterised this much finer so it stays sharp.
  float canvasScale = 1.0f;
};

// Places an interface element inside its parent's rectangle (the nearest ancestor with a
// RectTransform, or the canvas, 1080 x 1920 units, y down). Anchors are fractions of the parent
// rectangle, (0, 0) its top left corner and (1, 1) its bottom right one; where the anchors
// coincide the element has the fixed size `sizeDelta`, where they differ it stretches with the
// parent, grown by `sizeDelta`. `anchoredPosition` moves the pivot away from the anchors' point
// (y down). The object's local scale scales the element and its children about the pivot;
// rotation is not supported. An object with a screen Canvas covers the whole canvas; one with a
// world Canvas has the rectangle {0, 0, worldSize}, mapped onto the screen canvas through the
// main camera (while there is none it maps onto a point).
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};

  // Anchors at the same point of the parent, with a fixed size.
  void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
  // Stretched over the parent rectangle, `inset` units in from each side.
  void Stretch(float inset = 0.0f);
  // Changes sizeDelta so that the rectangle has `size`, whatever the anchors.
  void SetSize(Vec2 size);

  // In the parent's layout coordinates, unscaled; it is what children are laid out in.
  CanvasRect rect() const { return frame().rect; }
  // On the canvas, scales applied: what is drawn and hit.
  CanvasRect canvasRect() const;
  ElementFrame frame() const { return FrameOf(gameObject()); }
  ElementFrame parentFrame() const { return ParentFrameOf(gameObject()); }

  // The pivot on the canvas; setting it moves anchoredPosition.
  Vec2 position() const;
  void SetPosition(Vec2 canvasPosition);

  // The frame of any object of an interface tree. An object without a RectTransform covers its
  // parent's rectangle.
  static ElementFrame FrameOf(const GameObject& object);
  static ElementFrame ParentFrameOf(const GameObject& object);
  // The whole canvas.
  static ElementFrame CanvasFrame();
};

}  // namespace engine::ui
