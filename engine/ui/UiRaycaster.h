#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace engine {

class GameObject;
namespace ui {
class Selectable;
}

// An axis-aligned rectangle in canvas units: (x, y) is its minimum corner. The minimum edges
// belong to it and the maximum edges do not, so neighbouring rectangles never share a point.
struct CanvasRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

// A stack of things the pointer can hit: an interface canvas, or a lone rectangle.
class RaycastLayer {
 public:
  virtual ~RaycastLayer() = default;
  // Higher orders lie above lower ones; equal orders stack in the order they registered.
  virtual int raycastOrder() const = 0;
  // Appends the objects hit at `point`, topmost first.
  virtual void CollectHits(Vec2 point, std::vector<GameObject*>& hits) = 0;
};

// What the interface made of a finger going down.
struct PointerOutcome {
  bool overInterface = false;  // something of the interface is under the finger
  bool taken = false;          // a control took the finger
};

// The interface's side of the pointer: where it is on the canvas, what it is over, and which
// control holds each finger. The touch input feeds every finger event through PointerDown /
// PointerMove / PointerUp before world listeners see it. Add it to the world before the
// interface objects are enabled: layers register with the raycaster they find when enabled.
class UiRaycaster final : public Subsystem {
 public:
  UiRaycaster() = default;
  UiRaycaster(const UiRaycaster&) = delete;
  UiRaycaster& operator=(const UiRaycaster&) = delete;

  void SetPointerPosition(Vec2 position) {
    pointer_ = position;
    hasPointer_ = true;
  }
  // The pointer left the screen (the finger was lifted).
  void ClearPointer() { hasPointer_ = false; }
  Vec2 pointerPosition() const { return pointer_; }
  bool hasPointer() const { return hasPointer_; }

  // Objects hit at `point`, topmost first, each once.
  std::vector<GameObject*> RaycastAll(Vec2 point) const;
  GameObject* RaycastTopmost(Vec2 point) const;

  void Register(RaycastLayer& layer);
  void Unregister(RaycastLayer& layer);
  std::size_t layerCount() const { return layers_.size(); }

  // The topmost object under the finger decides: the first active control on it or one of its
  // parents is offered the finger; one that takes it gets the finger's moves and release.
  PointerOutcome PointerDown(int finger, Vec2 point);
  void PointerMove(int finger, Vec2 point);
  void PointerUp(int finger, Vec2 point);
  // The control holding `finger`, or null.
  ui::Selectable* HolderOf(int finger) const;

 private:
  struct Hold {
    int finger;
    Ref<Component> control;
    Vec2 pressPosition;
  };

  const Hold* FindHold(int finger) const;
  bool IsOver(const ui::Selectable& control, Vec2 point) const;

  std::vector<RaycastLayer*> layers_;  // in registration order
  std::vector<Hold> holds_;
  Vec2 pointer_{};
  bool hasPointer_ = false;
};

// Makes its object hit by the pointer inside a rectangle of the canvas while it is active and
// enabled. It lies above the canvases of order 0 registered before it.
class RaycastTarget : public Component, public RaycastLayer {
 public:
  RaycastTarget() = default;
  explicit RaycastTarget(CanvasRect rect) : rect_(rect) {}

  const CanvasRect& rect() const { return rect_; }
  void SetRect(CanvasRect rect) { rect_ = rect; }

  int raycastOrder() const override { return 0; }
  void CollectHits(Vec2 point, std::vector<GameObject*>& hits) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRect rect_{};
  UiRaycaster* raycaster_ = nullptr;  // the one it registered with, if any
};

}  // namespace engine
