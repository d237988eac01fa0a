#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle. Its radius is scaled by the larger of the object's absolute world scales in x and y.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius < 0.0f ? 0.0f : radius;
    MarkShapeChanged();
  }

 private:
  LocalShape localShape() const override { return {true, radius_, {}}; }

  float radius_ = 0.5f;
};

}  // namespace engine
