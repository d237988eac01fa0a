#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation about z (degrees) and scale of an object, relative to its parent.
// The hierarchy itself (parent, children) is kept by the objects; these are conveniences.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    ++changes_;
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    ++changes_;
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    ++changes_;
  }

  // World space.
  Vec3 position() const;
  void SetPosition(Vec3 position);
  float rotation() const;
  void SetRotation(float degrees);
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // The object's local x and y axes in world space.
  Vec3 right() const { return RotateZ({1.0f, 0.0f, 0.0f}, rotation()); }
  Vec3 up() const { return RotateZ({0.0f, 1.0f, 0.0f}, rotation()); }

  Transform* parent() const;
  // Moves the object under `parent` (nullptr: to the scene's root). With `worldPositionStays`
  // the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const;

  // Counts the changes of this transform's own values and parent. The world pose is unchanged
  // while the counts along the chain of parents are (and the chain is the same): followers such
  // as the physics test that instead of working the pose out again.
  std::uint32_t changeCount() const { return changes_; }
  Transform& GetChild(std::size_t index) const;

 private:
  GameObject& owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  std::uint32_t changes_ = 0;
};

}  // namespace engine
