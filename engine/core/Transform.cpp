/*
 * Converts between a transform's local values and world space by climbing the chain of parents
 * through recursion. No world pose is cached, so a read costs one call per ancestor and is right
 * straight after an ancestor moves. The world setters work back to the local value that gives the
 * wanted result under the present parent, then report it through Changed.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* parent = owner_.parent();
  return parent != nullptr ? &parent->transform() : nullptr;
}

// Scale comes first, then rotation, then the offset; InverseTransformPoint undoes them in reverse.
// Without rotation or parent, x = 3 with scale 2 and position 5 gives 11.
Vec3 Transform::TransformPoint(Vec3 local) const {
  const Vec3 inParent = localPosition_ + RotateZ(Vec3::Scale(local, localScale_), localRotation_);
  const Transform* up = parent();
  return up != nullptr ? up->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* up = parent();
  const Vec3 inParent = up != nullptr ? up->InverseTransformPoint(world) : world;
  const Vec3 unrotated = RotateZ(inParent - localPosition_, -localRotation_);
  // A zero scale has flattened its axis, so no local value can be recovered there and 0 is given
  // instead.
  auto divide = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
  return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
          divide(unrotated.z, localScale_.z)};
}

Vec3 Transform::position() const {
  const Transform* up = parent();
  return up != nullptr ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 position) {
  const Transform* up = parent();
  localPosition_ = up != nullptr ? up->InverseTransformPoint(position) : position;
  Changed();
}

float Transform::rotation() const {
  const Transform* up = parent();
  return up != nullptr ? up->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
  const Transform* up = parent();
  localRotation_ = up != nullptr ? degrees - up->rotation() : degrees;
  Changed();
}

Vec3 Transform::lossyScale() const {
  const Transform* up = parent();
  return up != nullptr ? Vec3::Scale(up->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Read before Reparent, since afterwards the same getters would climb the new chain.
  const Vec3 worldPosition = position();
  const float worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  owner_.Reparent(parent != nullptr ? &parent->gameObject() : nullptr);
  Changed();
  if (!worldPositionStays) return;
  SetPosition(worldPosition);
  SetRotation(worldRotation);
  const Transform* up = this->parent();
  const Vec3 parentScale = up != nullptr ? up->lossyScale() : Vec3{1.0f, 1.0f, 1.0f};
  // Under a parent scale of 2, a world scale of 6 becomes 3; where the parent's scale is 0, the
  // world value is stored undivided.
  auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
  localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                 divide(worldScale.z, parentScale.z)};
}

std::size_t Transform::childCount() const {
  return owner_.childCount();
}

Transform& Transform::GetChild(std::size_t index) const {
  return owner_.GetChild(index).transform();
}

}  // namespace engine
