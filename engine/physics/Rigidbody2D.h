#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic };

// Moves its object by physics. A dynamic body is moved by its velocity, gravity and contacts; a
// kinematic body only by its velocity and by code, and pushes dynamic bodies without being
// pushed. After each physics step the body's position and rotation are written to its object's
// transform; moving the transform by code moves the body. The colliders of the same object ride
// on it. Angles are in degrees, angular velocities in degrees per second. The mass is the
// body's own setting (1 by default), not derived from the collider sizes.
class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
  }

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  float mass() const { return mass_; }
  // Values at or below zero are raised to a small positive mass.
  void SetMass(float mass);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void SetAngularDamping(float damping);
  // Contacts do not turn the body; code still may.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // Where the physics world has the body now (the transform once the body is registered).
  Vec2 position() const;
  float rotation() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  Vec2 velocity_{};
  float angularVelocity_ = 0.0f;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.0f;
  bool freezeRotation_ = false;
  bool settingsChanged_ = false;  // type or rotation freeze, applied at the next step or query

  PhysicsWorld* physics_ = nullptr;  // set while registered
  std::uint32_t slot_ = 0;
  b2Body* body_ = nullptr;  // null while the body needs no Box2D body (kinematic, triggers only)
};

}  // namespace engine
