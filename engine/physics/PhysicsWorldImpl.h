#pragma once

// The records behind PhysicsWorld. Only the physics sources include this header (it brings in
// Box2D, which stays behind the engine's interface).

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
inline constexpr int kPhysicsLayers = Layers::kMaxLayers;
inline constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979323846f;
// The layer physics files a collider under: layers outside the table count as the default one.
inline int PhysicsLayer(int layer) {
  return layer >= 0 && layer < kPhysicsLayers ? layer : 0;
}
// Boxes never shrink below this half extent: a degenerate polygon has no area and no normals.
inline constexpr float kMinHalfExtent = 1e-4f;

// A collider's shape in its body's frame, with the object's scale applied. Polygons carry no
// skin radius here, so overlap, point and ray tests see the exact geometry.
struct PhysicsShape {
  PhysicsShape() {
    boxShape.SetAsBox(0.5f, 0.5f);  // Box2D leaves a polygon's points unset
    boxShape.m_radius = 0.0f;
  }

  bool circle = true;
  b2CircleShape circleShape;
  b2PolygonShape boxShape;

  const b2Shape* get() const {
    return circle ? static_cast<const b2Shape*>(&circleShape) : static_cast<const b2Shape*>(&boxShape);
  }
  b2AABB Bounds(const b2Transform& xf) const {
    b2AABB box;
    if (circle) {
      const b2Vec2 center = b2Mul(xf, circleShape.m_p);
      const b2Vec2 reach(circleShape.m_radius, circleShape.m_radius);
      box.lowerBound = center - reach;
      box.upperBound = center + reach;
    } else {
      boxShape.ComputeAABB(&box, xf, 0);
    }
    return box;
  }
  bool Contains(const b2Transform& xf, b2Vec2 point) const;
};

// Whether two shapes overlap; touching counts.
bool ShapesOverlap(const PhysicsShape& a, const b2Transform& xa, const PhysicsShape& b,
                   const b2Transform& xb);

// A transform and its change count, one link of the chain from an object up to its root.
struct TransformStamp {
  const Transform* transform = nullptr;
  std::uint32_t changes = 0;
  friend bool operator==(const TransformStamp&, const TransformStamp&) = default;
};
using TransformStamps = std::vector<TransformStamp>;

// Whether `transform` or one of its parents changed, or the chain of parents is another, since
// `stamps` were taken; takes them anew. Stamps never taken count as a change.
bool ChainChanged(const Transform& transform, TransformStamps& stamps);

struct ColliderRecord {
  Collider2D* collider = nullptr;  // null: a free slot
  GameObject* object = nullptr;
  std::uint64_t serial = 0;  // enable order; never reused
  std::uint32_t body = kNoSlot;
  bool built = false;
  bool trigger = false;
  int layer = 0;     // the layer physics uses
  int rawLayer = 0;  // the object's layer when it was last read
  Vec3 scale{1.0f, 1.0f, 1.0f};
  bool dirty = false;  // listed to be looked at by the next sync
  PhysicsShape shape;
  b2Fixture* fixture = nullptr;       // solid colliders live in Box2D
  std::uint32_t listIndex = kNoSlot;  // triggers: place in their layer's trigger list
  b2AABB bounds{};                    // triggers: tight world bounds
  // The object's components whose class overrides a trigger hook (the physics components take
  // none), as last delivered to, and a token of every component to tell when that list went stale.
  std::vector<Component*> receivers;
  std::vector<std::weak_ptr<const void>> componentTokens;
  std::uint64_t receiversChecked = 0;
};

// A rigidbody, or the own static body of a collider without one. Kinematic bodies with trigger
// colliders only have no Box2D body: they are moved here, which keeps them out of Box2D's solver.
//
// The physics watches the transform of every body's object: a change by code lists the body to be
// looked at by the next sync, so that a sync costs what changed since the last one. A change up
// the chain of parents tells no watcher, so the bodies of child objects are also kept in lists by
// layer and their chains compared at each sync of their layer.
struct BodyRecord {
  Rigidbody2D* rigidbody = nullptr;  // null: a static body owned by its one collider
  GameObject* object = nullptr;      // null: a free slot
  b2Body* body = nullptr;
  b2Transform xf;
  float angle = 0.0f;  // radians
  // The transform's values as last pushed to or written from the body.
  Vec3 position{};
  float rotation = 0.0f;
  TransformStamps poseStamps;  // child objects: the chain when the pose was last checked
  std::vector<std::uint32_t> colliders;
  std::uint32_t nextOnObject = kNoSlot;  // the object's next body: the watch tag names the first
  std::uint32_t childIndex = kNoSlot;    // child objects: place in their layer's list
  int childLayer = 0;
  bool dirty = false;  // listed to be looked at by the next sync
  bool massDirty = false;
};

// One collider's bounds along the sweep axis (lo, hi) and across it (lo2, hi2).
struct SweepEntry {
  float lo;
  float hi;
  float lo2;
  float hi2;
  std::uint32_t slot;
  std::uint16_t layerBit;
  std::uint16_t collideMask;
  const GameObject* object;
  bool trigger;
};

struct TriggerPair {
  std::uint64_t serialA;  // the smaller one
  std::uint64_t serialB;
  std::uint32_t slotA;
  std::uint32_t slotB;
};

struct PhysicsWorld::Impl final : TransformWatcher {
  Impl();

  b2World world;
  std::vector<ColliderRecord> colliders;
  std::vector<std::uint32_t> freeColliders;
  std::vector<BodyRecord> bodies;
  std::vector<std::uint32_t> freeBodies;
  // Triggers are not in Box2D: they are found by a sweep over all bounds each step, and by
  // queries through these lists.
  std::array<std::vector<std::uint32_t>, kPhysicsLayers> triggers;
  std::vector<SweepEntry> sweep;
  std::vector<SweepEntry> binned;  // the sweep entries by strip across the sweep axis
  std::vector<std::uint32_t> stripStarts;
  std::vector<std::uint32_t> stripFill;
  int sweepAxis = 1;
  std::uint64_t stepCount = 0;
  std::array<std::uint16_t, kPhysicsLayers> collideMasks{};
  bool filtersDirty = false;
  std::uint64_t nextSerial = 1;
  std::vector<TriggerPair> pairs;
  std::vector<TriggerPair> previousPairs;
  std::size_t liveColliders = 0;
  std::size_t liveBodies = 0;
  // What the next sync looks at (slots; entries whose record is no longer dirty are skipped).
  std::vector<std::uint32_t> dirtyBodies;
  std::vector<std::uint32_t> dirtyColliders;
  std::vector<std::uint32_t> massPending;
  std::array<std::vector<std::uint32_t>, kPhysicsLayers> childBodies;

  // Watching.
  void TransformChanged(std::uint32_t firstBody) override;
  void Watch(std::uint32_t body);
  void Unwatch(std::uint32_t body);
  void MarkDirty(std::uint32_t body);
  void MarkColliderDirty(std::uint32_t collider);
  void NeedMass(BodyRecord& body);
  std::uint32_t SlotOf(const BodyRecord& body) const {
    return static_cast<std::uint32_t>(&body - bodies.data());
  }
  // Files a body under the child lists, or takes it out, as its object is now.
  void FileBody(std::uint32_t body);
  void UnfileBody(std::uint32_t body);

  // Slots.
  std::uint32_t AllocateCollider();
  void FreeCollider(std::uint32_t slot);
  std::uint32_t AllocateBody();
  void FreeBody(std::uint32_t slot);
  void AttachOwnBody(std::uint32_t collider);
  void AttachTo(std::uint32_t collider, std::uint32_t body);
  // Releases a collider's own static body, or leaves the rigidbody it rides on.
  void Detach(std::uint32_t collider);

  // Building.
  int LayerOf(ColliderRecord& record) const;
  b2Filter FilterFor(int layer) const;
  bool Collide(int layerA, int layerB) const { return (collideMasks[layerA] >> layerB & 1u) != 0; }
  void MakeShape(const Collider2D& collider, Vec3 scale, PhysicsShape& shape) const;
  void Build(std::uint32_t collider);
  void TearDown(std::uint32_t collider);
  void UpdateShape(std::uint32_t collider, Vec3 scale);
  void UpdateLayer(std::uint32_t collider, int layer);
  void EnsureBody(BodyRecord& body);
  void DestroyBody(BodyRecord& body);
  void ApplySettings(BodyRecord& body);
  void ApplyMass(BodyRecord& body);

  // The step.
  void SetPose(BodyRecord& body, Vec3 position, float degrees);
  void MoveTriggers(BodyRecord& body);
  void AddToTriggers(std::uint32_t collider);
  void RemoveFromTriggers(std::uint32_t collider);
  // Brings the physics up to date with every change listed, and with the chains of the child
  // objects on the layers of `mask`.
  void Sync(LayerMask mask);
  void SyncBody(std::uint32_t body);
  void SyncCollider(std::uint32_t collider);
  void FollowTransform(BodyRecord& body);
  void WriteBack(float seconds);
  void SyncChildStatics();
  void FindTriggerPairs();
  void SweepStrip(std::size_t begin, std::size_t end, int strip, float across0, float stripWidth, int strips);
  void RefreshReceivers(ColliderRecord& record);
  void UpdateReceivers(ColliderRecord& record);
  void DeliverTriggers();
  bool Valid(std::uint32_t slot, std::uint64_t serial) const;
  void Deliver(std::uint32_t self, std::uint64_t selfSerial, std::uint32_t other, std::uint64_t otherSerial,
               bool enter);

  // Queries (after Sync).
  const b2Transform& PoseOf(const ColliderRecord& record) const { return bodies[record.body].xf; }
  template <class Visit>
  void ForEachCandidate(const b2AABB& box, LayerMask mask, bool triggers, Visit visit);
  std::vector<Collider2D*> PointHits(b2Vec2 point, LayerMask mask, bool includeTriggers, int maxResults);
  // The collider containing `point` that was enabled first, leaving out those of `skip`.
  Collider2D* FirstPointHit(b2Vec2 point, LayerMask mask, bool includeTriggers, const GameObject* skip);
  std::vector<Collider2D*> ShapeHits(const PhysicsShape& shape, const b2Transform& xf, LayerMask mask,
                                     bool includeTriggers, int maxResults, const GameObject* skip);
};

// Calls `visit(slot)` for every collider in `mask` whose bounds meet `box`: solid ones from
// Box2D's broad phase (fat bounds), triggers from their lists when `withTriggers` is set.
template <class Visit>
void PhysicsWorld::Impl::ForEachCandidate(const b2AABB& box, LayerMask mask, bool withTriggers, Visit visit) {
  struct Fixtures final : b2QueryCallback {
    Impl* impl;
    LayerMask mask;
    Visit* visit;
    bool ReportFixture(b2Fixture* fixture) override {
      const auto slot = static_cast<std::uint32_t>(fixture->GetUserData().pointer);
      if (mask.Contains(impl->colliders[slot].layer)) (*visit)(slot);
      return true;
    }
  } fixtures;
  fixtures.impl = this;
  fixtures.mask = mask;
  fixtures.visit = &visit;
  world.QueryAABB(&fixtures, box);
  if (!withTriggers) return;
  for (int layer = 0; layer < kPhysicsLayers; ++layer) {
    if (!mask.Contains(layer)) continue;
    for (std::uint32_t slot : triggers[layer]) {
      if (b2TestOverlap(colliders[slot].bounds, box)) visit(slot);
    }
  }
}

}  // namespace engine
