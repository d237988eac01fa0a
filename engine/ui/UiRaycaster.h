#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class GameObject;
class RaycastTarget;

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

// Knows where the pointer is on the interface canvas and which interface elements it is over.
// Add it to the world before the interface objects are enabled: targets register with the
// raycaster they find when they are enabled.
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

  // Objects of every enabled target containing `point`, in the order the targets were enabled.
  std::vector<GameObject*> RaycastAll(Vec2 point) const;
  std::size_t targetCount() const { return targets_.size(); }

 private:
  friend class RaycastTarget;
  void Register(RaycastTarget& target);
  void Unregister(RaycastTarget& target);

  std::vector<RaycastTarget*> targets_;
  Vec2 pointer_{};
  bool hasPointer_ = false;
};

// Makes its object hit by the pointer inside a rectangle of the canvas while it is active and
// enabled.
class RaycastTarget : public Component {
 public:
  RaycastTarget() = default;
  explicit RaycastTarget(CanvasRect rect) : rect_(rect) {}

  const CanvasRect& rect() const { return rect_; }
  void SetRect(CanvasRect rect) { rect_ = rect; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRect rect_{};
  UiRaycaster* raycaster_ = nullptr;  // the one it registered with, if any
};

}  // namespace engine
