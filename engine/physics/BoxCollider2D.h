#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle aligned with its object's axes; its size is scaled by the object's world scale.
class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) {
    size_ = size;
    MarkShapeChanged();
  }

 private:
  LocalShape localShape() const override { return {false, 0.0f, size_}; }

  Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
