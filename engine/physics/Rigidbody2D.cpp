/*
 * Keeps a rigidbody's settings in the component and forwards them to the simulation when there is
 * one. Setters store the value first, so it is kept even while no Box2D body exists. Velocities,
 * gravity scale and damping then go straight to the Box2D body, while mass, body type and rotation
 * freeze are reported to the physics world. Enabling registers the component with that world,
 * disabling or destruction takes it out.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
constexpr float kMinMass = 1e-4f;
}  // namespace

// Normally OnDisable has unregistered it; this covers a body freed while still registered.
Rigidbody2D::~Rigidbody2D() {
  if (physics_ != nullptr) physics_->Unregister(*this);
}

void Rigidbody2D::OnEnable() {
  // Already registered, so a repeated enable must not register it twice. In a world without
  // physics the pointer stays null and the setters only store.
  if (physics_ != nullptr) return;
  if (PhysicsWorld* physics = world().GetSubsystem<PhysicsWorld>()) physics->Register(*this);
}

void Rigidbody2D::OnDisable() {
  if (physics_ != nullptr) physics_->Unregister(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type_ == type) return;
  type_ = type;
  settingsChanged_ = true;
  if (physics_ != nullptr) physics_->BodyChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
  // Contacts, gravity and damping change the speed inside Box2D, so the live body takes precedence
  // over the last value set.
  if (body_ == nullptr) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (body_ != nullptr) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const {
  // Box2D works in radians per second: a body turning at pi reads as 180 here.
  return body_ != nullptr ? body_->GetAngularVelocity() / kDegreesToRadians : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_ != nullptr) body_->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
}

void Rigidbody2D::SetMass(float mass) {
  // NaN fails the comparison too and so becomes the minimum mass.
  mass_ = mass > kMinMass ? mass : kMinMass;
  if (physics_ != nullptr) physics_->MassChanged(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_ != nullptr) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  linearDamping_ = damping;
  if (body_ != nullptr) body_->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  angularDamping_ = damping;
  if (body_ != nullptr) body_->SetAngularDamping(damping);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  // An unchanged value returns early, leaving the flag alone and sparing the physics world a
  // notification.
  if (freezeRotation_ == freeze) return;
  freezeRotation_ = freeze;
  settingsChanged_ = true;
  if (physics_ != nullptr) physics_->BodyChanged(*this);
}

Vec2 Rigidbody2D::position() const {
  if (physics_ != nullptr) return physics_->BodyPosition(*this);
  return transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return physics_ != nullptr ? physics_->BodyRotation(*this) : transform().rotation();
}

}  // namespace engine
