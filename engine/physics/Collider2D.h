#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// Base of the 2D colliders. While it is active and enabled a collider takes part in the physics
// of its world's PhysicsWorld (a world without one ignores it). It rides on the Rigidbody2D of its
// own object, or, without one, on a static body that follows its object's transform. Its
// collision layer is its object's layer.
//
// A trigger collider blocks nothing; its overlaps with other colliders are reported to the
// components of both objects (Component::OnTriggerEnter2D / OnTriggerStay2D). Two solid
// colliders collide unless the layer matrix says otherwise.
//
// Changes (shape, offset, trigger flag, layer, scale) take effect at the next physics step or
// query. Subclasses that override OnEnable or OnDisable call these first.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Changed();
  }
  // Centre of the shape in the object's local space (scaled with the object).
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) {
    offset_ = offset;
    MarkShapeChanged();
  }

  // The registered Rigidbody2D this collider rides on, if any.
  Rigidbody2D* attachedRigidbody() const;
  // Whether the collider, where the physics world has it now, contains `point` (edges count).
  bool OverlapPoint(Vec2 point) const;

  void OnEnable() override;
  void OnDisable() override;
  // Colliders report to the other components of their object and take no calls themselves.
  void OnTriggerEnter2D(Collider2D& /*other*/) final {}
  void OnTriggerStay2D(Collider2D& /*other*/) final {}

 protected:
  // The shape in the object's local space, before the object's scale is applied.
  struct LocalShape {
    bool circle = true;
    float radius = 0.0f;  // circles
    Vec2 size{};          // boxes: full width and height
  };

  void MarkShapeChanged() {
    shapeChanged_ = true;
    Changed();
  }

 private:
  friend class PhysicsWorld;
  virtual LocalShape localShape() const = 0;
  // Tells the physics world the collider is registered with, if any.
  void Changed();

  bool isTrigger_ = false;
  Vec2 offset_{};
  bool shapeChanged_ = true;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  std::uint32_t slot_ = 0;
};

}  // namespace engine
