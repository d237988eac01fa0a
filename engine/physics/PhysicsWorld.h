#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{};
  // Surface normal at the hit; for a ray that starts inside a collider, the reverse of the ray.
  Vec2 normal{};
  float distance = 0.0f;
  // Share of the requested distance at which the hit lies.
  float fraction = 0.0f;
};

// The 2D physics of one world, over Box2D: bodies, colliders, the layer collision matrix, trigger
// contacts and queries. Add it to the world before colliders and bodies are enabled; they
// register with the physics world they find when they are enabled.
//
// Each fixed step: transforms moved by code are pushed to their bodies, Box2D steps (no gravity
// unless set, no sleeping), moving bodies write their pose back to their transforms, then trigger
// contacts are found and delivered. A pair is a trigger pair when at least one of its colliders
// is a trigger, its layers collide in the matrix and the colliders are on different objects;
// every combination of dynamic, kinematic and static bodies reports. On the first step of an
// overlap both objects' active and enabled components that override a trigger hook get
// OnTriggerEnter2D with the other collider, on every later step of it OnTriggerStay2D (the
// enter step is not also a stay). A pair whose collider is gone, disabled or on an object being
// destroyed is dropped without a call; the next overlap after such a gap is a new enter.
//
// Solid colliders are Box2D fixtures. Triggers stay out of Box2D: this layer keeps their shapes
// and finds the pairs by a sweep over the bounds of all colliders after each step, so a
// kinematic body with only triggers (a projectile) has no Box2D body at all. Touching counts as
// overlapping, in contacts and queries alike. Changes made at any time, also from inside trigger
// calls, apply at the next step or query; no game code runs inside Box2D's step.
//
// Queries bring the physics up to date with the transforms first, include triggers unless told
// otherwise, and list several results in the order the colliders were enabled (the earliest
// first), which is also the choice when a single result is asked for. Bringing it up to date
// costs what changed since the last query or step: the physics watches the transforms of the
// objects it simulates (see TransformWatcher), and the colliders and bodies report their own
// changes; only the colliders of child objects on the layers asked for have their chains of
// parents compared.
class PhysicsWorld final : public Subsystem {
 public:
  static constexpr LayerMask kAllLayers{0xFFFFFFFFu};
  static constexpr int kNoLimit = std::numeric_limits<int>::max();

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);

  // The layer collision matrix; symmetric, everything collides by default.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  void FixedStep(World& world, float step) override;
  // One step of `seconds`, trigger delivery included; FixedStep runs it.
  void Simulate(float seconds);
  // Pushes transforms moved by code, and pending collider and body changes, to the physics.
  void SyncTransforms();

  // The collider containing `point` (edges count).
  Collider2D* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers);
  std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = kAllLayers);
  // The nearest hit within `distance` along `direction` (any length), leaving out the colliders
  // of `ignore` (a drone's own body, say). A ray that starts inside a collider hits it at distance
  // 0; with a zero direction or distance the ray is that point probe.
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction,
                                      float distance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = kAllLayers, const GameObject* ignore = nullptr);
  // Colliders overlapping a box of `size` centred on `center`, turned by `angle` degrees.
  std::vector<Collider2D*> OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask = kAllLayers,
                                      int maxResults = kNoLimit);
  std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers,
                                         int maxResults = kNoLimit);
  // Colliders overlapping `collider`, leaving out those of its own object.
  std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, LayerMask mask = kAllLayers,
                                           int maxResults = kNoLimit);

  // Registered (active and enabled) colliders and rigidbodies.
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;
  // Trigger pairs found in the last step.
  std::size_t triggerPairCount() const;

 private:
  struct Impl;
  friend class Collider2D;
  friend class Rigidbody2D;

  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  Rigidbody2D* AttachedRigidbody(const Collider2D& collider) const;
  bool ColliderContains(const Collider2D& collider, Vec2 point);
  void MassChanged(const Rigidbody2D& body);
  // Body settings (type, rotation freeze) and collider shapes changed by code.
  void BodyChanged(const Rigidbody2D& body);
  void ColliderChanged(const Collider2D& collider);
  Vec2 BodyPosition(const Rigidbody2D& body) const;
  float BodyRotation(const Rigidbody2D& body) const;

  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
