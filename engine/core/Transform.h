#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Told when a transform it watches changes (its own values or its parent) and when the object of
// that transform moves to another layer. The physics watches the objects it simulates, so that
// it looks only at those that changed.
class TransformWatcher {
 public:
  // `tag` is the one the watcher was set with.
  virtual void TransformChanged(std::uint32_t tag) = 0;

 protected:
  ~TransformWatcher() = default;
};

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
    Changed();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Changed();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Changed();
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

  // One watcher at a time (null: none), told of every change from now on with `tag`.
  void SetWatcher(TransformWatcher* watcher, std::uint32_t tag = 0) {
    watcher_ = watcher;
    watchTag_ = tag;
  }
  TransformWatcher* watcher() const { return watcher_; }
  std::uint32_t watchTag() const { return watchTag_; }
  // Tells the watcher of a change beside the transform's own values (its object's layer).
  void NotifyWatcher() const {
    if (watcher_ != nullptr) watcher_->TransformChanged(watchTag_);
  }

 private:
  void Changed() {
    ++changes_;
    NotifyWatcher();
  }

  GameObject& owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  std::uint32_t changes_ = 0;
  TransformWatcher* watcher_ = nullptr;
  std::uint32_t watchTag_ = 0;
};

}  // namespace engine
