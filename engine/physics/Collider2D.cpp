/*
 * Ties a collider's registration with the PhysicsWorld to its enabled state. physics_ is non-null
 * just while registered, so every method tests it first, and an unregistered collider has no body
 * and contains no point.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Normally OnDisable has unregistered it; this covers a collider freed while still registered.
Collider2D::~Collider2D() {
  if (physics_ != nullptr) physics_->Unregister(*this);
}

void Collider2D::OnEnable() {
  // A second enable without a disable between must not register the collider twice.
  if (physics_ != nullptr) return;
  if (PhysicsWorld* physics = world().GetSubsystem<PhysicsWorld>()) physics->Register(*this);
}

void Collider2D::OnDisable() {
  if (physics_ != nullptr) physics_->Unregister(*this);
}

void Collider2D::Changed() {
  if (physics_ != nullptr) physics_->ColliderChanged(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return physics_ != nullptr ? physics_->AttachedRigidbody(*this) : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  return physics_ != nullptr && physics_->ColliderContains(*this, point);
}

}  // namespace engine
