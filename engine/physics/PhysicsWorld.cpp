/*
 * Keeps a Box2D world in step with the engine's transforms and finds trigger overlaps by its own
 * sweep, outside Box2D. Colliders and rigidbodies register into slot-indexed records; later
 * changes mark those records dirty, and a sync applies them in a batch. Simulate runs in a fixed
 * order: sync, Box2D step, poses written back to transforms, static children caught up, trigger
 * pairs found and reported. Solid colliders become Box2D fixtures, while triggers live in
 * per-layer lists with cached bounds. Records sit in growing vectors, so slots and serials, not
 * references, must be kept across calls that allocate.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

// Whatever is not Dynamic maps to kinematic; static bodies are kept for colliders without a
// rigidbody, see EnsureBody.
b2BodyType ToB2(RigidbodyType2D type) {
  return type == RigidbodyType2D::Dynamic ? b2_dynamicBody : b2_kinematicBody;
}

// Compares serials and leaves slots out, since a slot is reused and a serial is not. The sort in
// FindTriggerPairs and the merge in DeliverTriggers must share this order.
bool PairLess(const TriggerPair& a, const TriggerPair& b) {
  return a.serialA != b.serialA ? a.serialA < b.serialA : a.serialB < b.serialB;
}

// The smaller serial goes first, so a pair has one key whichever collider the sweep met first:
// serial 9 in slot 2 with serial 4 in slot 5 gives {4, 9, 5, 2}. The slots swap along with the
// serials.
TriggerPair MakePair(const ColliderRecord& a, std::uint32_t slotA, const ColliderRecord& b,
                     std::uint32_t slotB) {
  if (a.serial < b.serial) return {a.serial, b.serial, slotA, slotB};
  return {b.serial, a.serial, slotB, slotA};
}

}  // namespace

// Compares the object and its ancestors with the stamps of the last call and brings the stamps up
// to date in the same pass. A change does not end the walk early: stamps left stale further up
// would report the same change again next time.
bool ChainChanged(const Transform& transform, TransformStamps& stamps) {
  bool changed = false;
  std::size_t depth = 0;
  for (const Transform* link = &transform; link != nullptr; link = link->parent(), ++depth) {
    const TransformStamp stamp{link, link->changeCount()};
    if (depth == stamps.size()) {
      stamps.push_back(stamp);
      changed = true;
    } else if (stamps[depth] != stamp) {
      stamps[depth] = stamp;
      changed = true;
    }
  }
  // The chain got shorter: an object moved from under its parent to directly under the root leaves
  // three stamps for a depth of two, and the last is cut off.
  if (depth != stamps.size()) {
    stamps.resize(depth);
    changed = true;
  }
  return changed;
}

// A point exactly on a circle's edge counts as inside. Squared lengths are compared, which spares
// a square root.
bool PhysicsShape::Contains(const b2Transform& xf, b2Vec2 point) const {
  if (!circle) return boxShape.TestPoint(xf, point);
  const b2Vec2 center = b2Mul(xf, circleShape.m_p);
  return b2DistanceSquared(center, point) <= circleShape.m_radius * circleShape.m_radius;
}

// Touching counts as overlap. Two circles are settled by squared distance against squared reach:
// radii 1 and 0.5 with centres 1.5 apart give 2.25 <= 2.25, a hit. Other mixes go through
// b2Distance, which reports a distance of about zero for shapes that meet.
bool ShapesOverlap(const PhysicsShape& a, const b2Transform& xa, const PhysicsShape& b,
                   const b2Transform& xb) {
  if (a.circle && b.circle) {
    const float reach = a.circleShape.m_radius + b.circleShape.m_radius;
    return b2DistanceSquared(b2Mul(xa, a.circleShape.m_p), b2Mul(xb, b.circleShape.m_p)) <= reach * reach;
  }
  b2DistanceInput input;
  input.proxyA.Set(a.get(), 0);
  input.proxyB.Set(b.get(), 0);
  input.transformA = xa;
  input.transformB = xb;
  // Boxes carry a radius of zero here, see MakeShape, so this matters for circles: without it a
  // circle would be tested as its centre point.
  input.useRadii = true;
  b2SimplexCache cache;
  // b2Distance reads the cache before filling it; a count of zero tells it there is no earlier
  // result to start from.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance < 10.0f * b2_epsilon;
}

// ---------------------------------------------------------------------------------------------
// Slots

PhysicsWorld::Impl::Impl() : world(b2Vec2(0.0f, 0.0f)) {
  world.SetAllowSleeping(false);  // sleeping bodies would stop meeting triggers
  // With all 16 bits set, each layer meets each other one until SetLayerCollision clears a bit.
  collideMasks.fill(0xFFFFu);
}

// Takes the slot freed last, or grows the vector. Growth may move the records, so references into
// colliders must be fetched again afterwards.
std::uint32_t PhysicsWorld::Impl::AllocateCollider() {
  ++liveColliders;
  if (!freeColliders.empty()) {
    const std::uint32_t slot = freeColliders.back();
    freeColliders.pop_back();
    return slot;
  }
  colliders.emplace_back();
  return static_cast<std::uint32_t>(colliders.size() - 1);
}

// Freed records keep the memory of their lists for the slot's next user: pooled objects come and
// go all through a battle.
void PhysicsWorld::Impl::FreeCollider(std::uint32_t slot) {
  --liveColliders;
  ColliderRecord& record = colliders[slot];
  std::vector<Component*> receivers = std::move(record.receivers);
  std::vector<std::weak_ptr<const void>> tokens = std::move(record.componentTokens);
  receivers.clear();
  tokens.clear();
  // The reset also drops the dirty flag and the collider pointer, so a leftover entry in
  // dirtyColliders is passed over and Valid turns down pairs that still name this slot.
  record = ColliderRecord{};
  record.receivers = std::move(receivers);
  record.componentTokens = std::move(tokens);
  freeColliders.push_back(slot);
}

// Like AllocateCollider, this may move the records: no BodyRecord reference may be held across the
// call.
std::uint32_t PhysicsWorld::Impl::AllocateBody() {
  ++liveBodies;
  if (!freeBodies.empty()) {
    const std::uint32_t slot = freeBodies.back();
    freeBodies.pop_back();
    return slot;
  }
  // Room for the chain of a child object a few levels deep, so that no step has to make it when
  // a pooled child takes the slot.
  bodies.emplace_back().poseStamps.reserve(4);
  return static_cast<std::uint32_t>(bodies.size() - 1);
}

// The caller destroys the Box2D body first, since the reset below would lose the pointer to it.
// Unwatch and UnfileBody come before the reset because they read the object, the links and the
// list index that it wipes.
void PhysicsWorld::Impl::FreeBody(std::uint32_t slot) {
  --liveBodies;
  Unwatch(slot);
  UnfileBody(slot);
  BodyRecord& body = bodies[slot];
  std::vector<std::uint32_t> attached = std::move(body.colliders);
  TransformStamps stamps = std::move(body.poseStamps);
  attached.clear();
  stamps.clear();
  body = BodyRecord{};
  body.colliders = std::move(attached);
  body.poseStamps = std::move(stamps);
  freeBodies.push_back(slot);
}

// Gives a collider without a rigidbody a body record of its own, holding that one collider. No
// Box2D body is made yet: Build asks for one if the collider turns out to be solid, so a lone
// trigger never costs one. An old body's collider list is left alone, which is the caller's
// business.
void PhysicsWorld::Impl::AttachOwnBody(std::uint32_t collider) {
  const std::uint32_t slot = AllocateBody();
  BodyRecord& body = bodies[slot];
  body.object = colliders[collider].object;
  body.colliders.push_back(collider);
  const Transform& transform = body.object->transform();
  body.position = transform.position();
  body.rotation = transform.rotation();
  body.angle = body.rotation * kDegreesToRadians;
  body.xf.Set(b2Vec2(body.position.x, body.position.y), body.angle);
  colliders[collider].body = slot;
  Watch(slot);
  MarkDirty(slot);
}

// For bodies with a rigidbody. The collider must already be off its previous body, and its fixture
// is made later, when Sync builds it.
void PhysicsWorld::Impl::AttachTo(std::uint32_t collider, std::uint32_t body) {
  colliders[collider].body = body;
  bodies[body].colliders.push_back(collider);
  NeedMass(bodies[body]);
}

// Leaves the collider without a body, so the caller has to attach it elsewhere or free it before
// the next sync. A body without a rigidbody exists for this collider alone and goes with it; a
// rigidbody's body stays and has its mass worked out again.
void PhysicsWorld::Impl::Detach(std::uint32_t collider) {
  TearDown(collider);
  const std::uint32_t slot = colliders[collider].body;
  BodyRecord& body = bodies[slot];
  if (body.rigidbody == nullptr) {
    DestroyBody(body);
    FreeBody(slot);
  } else {
    std::erase(body.colliders, collider);
    NeedMass(body);
  }
  colliders[collider].body = kNoSlot;
}

// ---------------------------------------------------------------------------------------------
// Building

int PhysicsWorld::Impl::LayerOf(ColliderRecord& record) const {
  const int layer = record.object->layer();
  // The layer is remembered as the object gave it, not as corrected. Later checks compare against
  // this value, so a bad layer is logged when it changes and not on each sync.
  record.rawLayer = layer;
  if (layer == PhysicsLayer(layer)) return layer;
  Log::Error("Collider on \"{}\" has layer {}, outside 0-{}; it is treated as layer 0", record.object->name(),
             layer, kPhysicsLayers - 1);
  return 0;
}

b2Filter PhysicsWorld::Impl::FilterFor(int layer) const {
  b2Filter filter;
  // One bit per layer: layer 3 gives binary 1000. The layer indexes collideMasks as well, so it
  // must have passed through LayerOf or come from a record.
  filter.categoryBits = static_cast<uint16>(1u << layer);
  filter.maskBits = collideMasks[layer];
  filter.groupIndex = 0;
  return filter;
}

// Bakes scale and offset into the shape, leaving position and rotation to the body's transform.
// The offset keeps the sign of the scale, so a mirrored object mirrors its collider's centre,
// while sizes use absolute values.
void PhysicsWorld::Impl::MakeShape(const Collider2D& collider, Vec3 scale, PhysicsShape& shape) const {
  const Collider2D::LocalShape local = collider.localShape();
  const b2Vec2 center(collider.offset_.x * scale.x, collider.offset_.y * scale.y);
  shape.circle = local.circle;
  if (local.circle) {
    shape.circleShape.m_p = center;
    // A circle stays a circle under uneven scale by following the larger axis: radius 0.5 with
    // scale (2, -3) gives 1.5. A negative radius becomes 0.
    shape.circleShape.m_radius =
        std::max(0.0f, local.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return;
  }
  // A size of 2 at scale -1.5 gives a half extent of 1.5. The lower limit keeps a flat or
  // zero-scaled box from collapsing into a degenerate polygon.
  const float halfX = std::max(kMinHalfExtent, std::fabs(local.size.x * scale.x) * 0.5f);
  const float halfY = std::max(kMinHalfExtent, std::fabs(local.size.y * scale.y) * 0.5f);
  shape.boxShape.SetAsBox(halfX, halfY, center, 0.0f);
  shape.boxShape.m_radius = 0.0f;
}

void PhysicsWorld::Impl::Build(std::uint32_t slot) {
  // Must run before the trigger flag and layer are overwritten: RemoveFromTriggers finds the list
  // through the layer the record still holds.
  TearDown(slot);
  ColliderRecord& record = colliders[slot];
  Collider2D& collider = *record.collider;
  record.trigger = collider.isTrigger_;
  record.layer = LayerOf(record);
  record.scale = record.object->transform().lossyScale();
  collider.shapeChanged_ = false;
  MakeShape(collider, record.scale, record.shape);

  BodyRecord& body = bodies[record.body];
  if (record.trigger) {
    if (body.rigidbody == nullptr) DestroyBody(body);  // it may have been solid before
    record.bounds = record.shape.Bounds(body.xf);
    AddToTriggers(slot);
  } else {
    EnsureBody(body);
    // The fixture gets a copy, because record.shape has to keep its zero radius for exact overlap
    // and point tests. CreateFixture clones the shape, so a local one will do.
    PhysicsShape solid = record.shape;
    solid.boxShape.m_radius = b2_polygonRadius;  // Box2D's skin keeps polygon contacts stable
    b2FixtureDef definition;
    definition.shape = solid.get();
    definition.density = 0.0f;  // the body's mass is set from the rigidbody, see ApplyMass
    definition.filter = FilterFor(record.layer);
    // Carries the slot, not a pointer to the record, which may move when colliders grows.
    definition.userData.pointer = slot;
    record.fixture = body.body->CreateFixture(&definition);
  }
  if (body.rigidbody != nullptr) NeedMass(body);
  UpdateReceivers(record);
  record.built = true;
}

// Takes the collider out of Box2D or out of its trigger list, whichever holds it. Calling it
// again, or on a collider never built, does nothing further. It must run before the Box2D body is
// destroyed, which would take the fixture along and leave record.fixture dangling.
void PhysicsWorld::Impl::TearDown(std::uint32_t slot) {
  ColliderRecord& record = colliders[slot];
  if (record.fixture != nullptr) {
    BodyRecord& body = bodies[record.body];
    body.body->DestroyFixture(record.fixture);
    record.fixture = nullptr;
    if (body.rigidbody != nullptr) NeedMass(body);
  }
  if (record.listIndex != kNoSlot) RemoveFromTriggers(slot);
  record.built = false;
}

void PhysicsWorld::Impl::AddToTriggers(std::uint32_t slot) {
  ColliderRecord& record = colliders[slot];
  std::vector<std::uint32_t>& list = triggers[record.layer];
  record.listIndex = static_cast<std::uint32_t>(list.size());
  list.push_back(slot);
}

// Fills the gap with the last entry, so removal costs the same at any length: taking slot 4 out of
// [4, 7, 9] leaves [9, 7] and gives slot 9 index 0. If the slot is itself the last one, it is
// written onto itself, so its own index may be cleared only at the end.
void PhysicsWorld::Impl::RemoveFromTriggers(std::uint32_t slot) {
  ColliderRecord& record = colliders[slot];
  std::vector<std::uint32_t>& list = triggers[record.layer];
  const std::uint32_t moved = list.back();
  list[record.listIndex] = moved;
  colliders[moved].listIndex = record.listIndex;
  list.pop_back();
  record.listIndex = kNoSlot;
}

// Changes a built collider in place, which keeps its fixture. It counts on a current trigger flag;
// SyncCollider sends a collider whose flag flipped to Build instead.
void PhysicsWorld::Impl::UpdateShape(std::uint32_t slot, Vec3 scale) {
  ColliderRecord& record = colliders[slot];
  record.scale = scale;
  record.collider->shapeChanged_ = false;
  MakeShape(*record.collider, scale, record.shape);
  BodyRecord& body = bodies[record.body];
  if (record.trigger) {
    record.bounds = record.shape.Bounds(body.xf);
    return;
  }
  // The fixture holds its own clone of the shape, so the new geometry has to be written there as
  // well. The casts rely on the collider being of the same kind, circle or box, as when it was
  // built.
  b2Shape* shape = record.fixture->GetShape();
  if (record.shape.circle) {
    auto* circle = static_cast<b2CircleShape*>(shape);
    circle->m_p = record.shape.circleShape.m_p;
    circle->m_radius = record.shape.circleShape.m_radius;
  } else {
    auto* box = static_cast<b2PolygonShape*>(shape);
    *box = record.shape.boxShape;
    box->m_radius = b2_polygonRadius;
  }
  // Moving the body onto itself refreshes its broad-phase bounds and contacts.
  body.body->SetTransform(body.body->GetPosition(), body.body->GetAngle());
  body.body->SetAwake(true);
  if (body.rigidbody != nullptr) NeedMass(body);
}

void PhysicsWorld::Impl::UpdateLayer(std::uint32_t slot, int layer) {
  ColliderRecord& record = colliders[slot];
  // The raw layer can change while the effective one does not: going from layer 0 to one out of
  // range still ends as layer 0.
  if (layer == record.layer) return;
  if (record.fixture != nullptr) {
    record.layer = layer;
    record.fixture->SetFilterData(FilterFor(layer));
    return;
  }
  // The layer is changed between the two calls because each of them picks its list by
  // record.layer.
  RemoveFromTriggers(slot);
  record.layer = layer;
  AddToTriggers(slot);
}

// Makes the Box2D body on first need: for a solid collider, or for a dynamic rigidbody even
// without one. A kinematic rigidbody that carries just triggers gets none, and WriteBack moves it
// by hand.
void PhysicsWorld::Impl::EnsureBody(BodyRecord& body) {
  if (body.body != nullptr) return;
  b2BodyDef definition;
  definition.position = body.xf.p;
  definition.angle = body.angle;
  definition.allowSleep = false;
  definition.awake = true;
  if (Rigidbody2D* rigidbody = body.rigidbody) {
    definition.type = ToB2(rigidbody->type_);
    definition.linearVelocity = ToB2(rigidbody->velocity_);
    definition.angularVelocity = rigidbody->angularVelocity_ * kDegreesToRadians;
    definition.linearDamping = rigidbody->linearDamping_;
    definition.angularDamping = rigidbody->angularDamping_;
    definition.gravityScale = rigidbody->gravityScale_;
    definition.fixedRotation = rigidbody->freezeRotation_;
  } else {
    definition.type = b2_staticBody;
  }
  body.body = world.CreateBody(&definition);
  if (body.rigidbody != nullptr) {
    body.rigidbody->body_ = body.body;
    // The definition above read the rigidbody's settings afresh, so nothing is left for
    // ApplySettings.
    body.rigidbody->settingsChanged_ = false;
    NeedMass(body);
  }
}

// Hands the current velocities back to the rigidbody, so that it keeps them without a Box2D body
// and EnsureBody can start from them. Fixtures die with the body: their colliders must have been
// torn down before.
void PhysicsWorld::Impl::DestroyBody(BodyRecord& body) {
  if (body.body == nullptr) return;
  if (Rigidbody2D* rigidbody = body.rigidbody) {
    const b2Vec2 velocity = body.body->GetLinearVelocity();
    rigidbody->velocity_ = {velocity.x, velocity.y};
    rigidbody->angularVelocity_ = body.body->GetAngularVelocity() * kRadiansToDegrees;
    rigidbody->body_ = nullptr;
  }
  world.DestroyBody(body.body);
  body.body = nullptr;
}

void PhysicsWorld::Impl::ApplySettings(BodyRecord& body) {
  Rigidbody2D& rigidbody = *body.rigidbody;
  rigidbody.settingsChanged_ = false;
  if (body.body == nullptr) return;  // applied when the body is made
  if (body.body->GetType() != ToB2(rigidbody.type_)) body.body->SetType(ToB2(rigidbody.type_));
  body.body->SetFixedRotation(rigidbody.freezeRotation_);
  // After a change of type or fixed rotation Box2D works out the mass from the fixtures, whose
  // density is zero here, so the rigidbody's own mass has to be set again.
  NeedMass(body);
}

// The mass is the rigidbody's; its centre and the rotational inertia follow the solid colliders'
// areas, as if the mass were spread evenly over them.
void PhysicsWorld::Impl::ApplyMass(BodyRecord& body) {
  body.massDirty = false;
  if (body.body == nullptr || body.body->GetType() != b2_dynamicBody) return;
  // Doubles, because the inertia is found by subtracting large terms that nearly cancel when
  // colliders sit far from the origin.
  double area = 0.0, cx = 0.0, cy = 0.0, inertia = 0.0;  // per unit density; inertia about the origin
  for (std::uint32_t slot : body.colliders) {
    const ColliderRecord& record = colliders[slot];
    if (!record.built || record.trigger) continue;
    double a = 0.0, ownInertia = 0.0;
    b2Vec2 c;
    if (record.shape.circle) {
      const double r = record.shape.circleShape.m_radius;
      a = b2_pi * r * r;
      ownInertia = 0.5 * a * r * r;
      c = record.shape.circleShape.m_p;
    } else {
      const b2Vec2* v = record.shape.boxShape.m_vertices;
      // Relies on the vertex order of SetAsBox with no angle: lower left, lower right, upper
      // right, upper left. The first edge then gives the width and the second the height.
      const double w = v[1].x - v[0].x;
      const double h = v[2].y - v[1].y;
      a = w * h;
      ownInertia = a * (w * w + h * h) / 12.0;
      c = record.shape.boxShape.m_centroid;
    }
    area += a;
    cx += a * c.x;
    cy += a * c.y;
    // The parallel axis theorem moves each shape's inertia from its own centre to the body's
    // origin, where the shares can be added up.
    inertia += ownInertia + a * (static_cast<double>(c.x) * c.x + static_cast<double>(c.y) * c.y);
  }
  const double mass = body.rigidbody->mass_;
  b2MassData data;
  data.mass = static_cast<float>(mass);
  data.center.SetZero();
  data.I = 0.0f;
  if (area > 0.0) {
    const double centerX = cx / area, centerY = cy / area;
    // Two unit squares at x = 0 and x = 2 with mass 2: area 2, centre x = 1, inertia 1/6 + 1/6 + 4
    // = 4.333. About the centre that is (4.333 - 2) * 2 / 2 = 2.333, and the shift of 2 brings
    // data.I back to 4.333, as Box2D expects it about the origin.
    const double aboutCenter = (inertia - area * (centerX * centerX + centerY * centerY)) * (mass / area);
    const double shift = mass * (centerX * centerX + centerY * centerY);
    data.center.Set(static_cast<float>(centerX), static_cast<float>(centerY));
    // Box2D subtracts the shift again in floats; an inertia lost in that rounding means none.
    if (aboutCenter > 1e-5 * std::max(1.0, shift)) data.I = static_cast<float>(aboutCenter + shift);
  }
  // Without solid colliders the body still gets its mass, centred on the origin, with no
  // rotational inertia.
  body.body->SetMassData(&data);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Impl::SetPose(BodyRecord& body, Vec3 position, float degrees) {
  // Position and rotation are kept exactly as the transform gave them, since FollowTransform
  // compares against them to notice a move. The angle and xf are the same pose in Box2D's terms.
  body.position = position;
  body.rotation = degrees;
  body.angle = degrees * kDegreesToRadians;
  body.xf.Set(b2Vec2(position.x, position.y), body.angle);
  if (body.body != nullptr) body.body->SetTransform(body.xf.p, body.angle);
  // Fixtures follow the Box2D body, but trigger bounds are cached in the records and have to be
  // refreshed by hand.
  MoveTriggers(body);
}

void PhysicsWorld::Impl::MoveTriggers(BodyRecord& body) {
  for (std::uint32_t slot : body.colliders) {
    ColliderRecord& record = colliders[slot];
    if (record.built && record.trigger) record.bounds = record.shape.Bounds(body.xf);
  }
}

// Changes come in through the watched transforms and the colliders' and bodies' own notices, so a
// sync looks only at what changed since the last one, and at the chains of child objects on the
// layers asked for (for a step, all of them).
void PhysicsWorld::Impl::Sync(LayerMask mask) {
  if (filtersDirty) {
    filtersDirty = false;
    for (ColliderRecord& record : colliders) {
      if (record.fixture != nullptr) record.fixture->SetFilterData(FilterFor(record.layer));
    }
  }
  // Bodies come before colliders, so that a collider built below already finds its body at the
  // right pose and of the right type.
  for (const std::uint32_t slot : dirtyBodies) {
    BodyRecord& body = bodies[slot];
    if (!body.dirty) continue;  // freed since, or listed twice
    body.dirty = false;
    SyncBody(slot);
  }
  dirtyBodies.clear();
  for (const std::uint32_t slot : dirtyColliders) {
    ColliderRecord& record = colliders[slot];
    if (!record.dirty) continue;
    record.dirty = false;
    SyncCollider(slot);
  }
  dirtyColliders.clear();
  for (int layer = 0; layer < kPhysicsLayers; ++layer) {
    // Skipping a layer here leaves its stamps untouched, so a later sync that includes it still
    // sees the change.
    if (!mask.Contains(layer)) continue;
    for (const std::uint32_t slot : childBodies[layer]) {
      BodyRecord& body = bodies[slot];
      if (ChainChanged(body.object->transform(), body.poseStamps)) FollowTransform(body);
    }
  }
  // Last, because the steps above can ask for new mass. However many colliders of a body changed,
  // its mass is worked out once.
  for (const std::uint32_t slot : massPending) {
    if (bodies[slot].massDirty) ApplyMass(bodies[slot]);
  }
  massPending.clear();
}

void PhysicsWorld::Impl::SyncBody(std::uint32_t slot) {
  BodyRecord& body = bodies[slot];
  if (Rigidbody2D* rigidbody = body.rigidbody) {
    // Settings go first, so that a body that already exists has its new type before the check for
    // a dynamic one.
    if (rigidbody->settingsChanged_) ApplySettings(body);
    if (rigidbody->type_ == RigidbodyType2D::Dynamic) EnsureBody(body);
  }
  FileBody(slot);
  // Called for its side effect: the stamps are brought up to date, so the pass over child bodies
  // in the same sync does not follow this transform a second time.
  if (body.childIndex != kNoSlot) ChainChanged(body.object->transform(), body.poseStamps);
  FollowTransform(body);
}

// The pose, and the layer and scale of the body's colliders, from the object as it is now.
// Colliders not built yet are built from their own list.
void PhysicsWorld::Impl::FollowTransform(BodyRecord& body) {
  const Transform& transform = body.object->transform();
  const Vec3 position = transform.position();
  const float rotation = transform.rotation();
  if (position != body.position || rotation != body.rotation) SetPose(body, position, rotation);
  const Vec3 scale = transform.lossyScale();
  for (const std::uint32_t slot : body.colliders) {
    ColliderRecord& record = colliders[slot];
    // A collider not yet built has no fixture or list entry to update.
    if (!record.built) continue;
    if (record.object->layer() != record.rawLayer) UpdateLayer(slot, LayerOf(record));
    if (scale != record.scale) UpdateShape(slot, scale);
  }
}

void PhysicsWorld::Impl::SyncCollider(std::uint32_t slot) {
  ColliderRecord& record = colliders[slot];
  if (record.collider == nullptr) return;
  // A flipped trigger flag moves the collider between a fixture and a trigger list, which takes a
  // full rebuild; other changes are made in place.
  if (!record.built || record.collider->isTrigger_ != record.trigger) {
    Build(slot);
    return;
  }
  if (record.object->layer() != record.rawLayer) UpdateLayer(slot, LayerOf(record));
  const Vec3 scale = record.object->transform().lossyScale();
  if (record.collider->shapeChanged_ || scale != record.scale) UpdateShape(slot, scale);
}

// ---------------------------------------------------------------------------------------------
// Watching

void PhysicsWorld::Impl::TransformChanged(std::uint32_t firstBody) {
  // Several bodies can sit on one object, when it has several colliders and no rigidbody. The
  // transform knows the first of them, and nextOnObject leads to the rest.
  for (std::uint32_t slot = firstBody; slot != kNoSlot; slot = bodies[slot].nextOnObject) MarkDirty(slot);
}

// Puts the body at the head of its object's chain. After slots 3 and 8 are watched on one object,
// the transform's tag is 8, body 8 links to 3, and 3 ends the chain with kNoSlot.
void PhysicsWorld::Impl::Watch(std::uint32_t slot) {
  BodyRecord& body = bodies[slot];
  Transform& transform = body.object->transform();
  body.nextOnObject = transform.watcher() == this ? transform.watchTag() : kNoSlot;
  transform.SetWatcher(this, slot);
}

// The head is replaced through the transform's tag, a later body by relinking the one before it.
// When the last body leaves, the transform loses its watcher. The object must still be alive,
// since its transform is read here.
void PhysicsWorld::Impl::Unwatch(std::uint32_t slot) {
  BodyRecord& body = bodies[slot];
  if (body.object == nullptr) return;
  Transform& transform = body.object->transform();
  if (transform.watcher() != this) return;
  const std::uint32_t first = transform.watchTag();
  if (first == slot) {
    if (body.nextOnObject == kNoSlot) {
      transform.SetWatcher(nullptr);
    } else {
      transform.SetWatcher(this, body.nextOnObject);
    }
    return;
  }
  for (std::uint32_t before = first; before != kNoSlot; before = bodies[before].nextOnObject) {
    if (bodies[before].nextOnObject != slot) continue;
    bodies[before].nextOnObject = body.nextOnObject;
    return;
  }
}

// The flag keeps a body from being listed twice. WriteBack also leans on this early return to keep
// its own writes from listing the body.
void PhysicsWorld::Impl::MarkDirty(std::uint32_t slot) {
  BodyRecord& body = bodies[slot];
  if (body.dirty) return;
  body.dirty = true;
  dirtyBodies.push_back(slot);
}

void PhysicsWorld::Impl::MarkColliderDirty(std::uint32_t slot) {
  ColliderRecord& record = colliders[slot];
  if (record.dirty) return;
  record.dirty = true;
  dirtyColliders.push_back(slot);
}

// Just notes the request; ApplyMass runs at the end of the next Sync, when the shapes are settled.
void PhysicsWorld::Impl::NeedMass(BodyRecord& body) {
  if (body.massDirty) return;
  body.massDirty = true;
  massPending.push_back(SlotOf(body));
}

// Keeps bodies of child objects in a list per layer, since a moving ancestor is noticed by
// checking the chain. A body whose object has no parent is taken out, and a change of layer moves
// it to the other list.
void PhysicsWorld::Impl::FileBody(std::uint32_t slot) {
  BodyRecord& body = bodies[slot];
  const bool child = body.object->parent() != nullptr;
  const int layer = PhysicsLayer(body.object->layer());
  if (body.childIndex != kNoSlot && (!child || layer != body.childLayer)) UnfileBody(slot);
  if (!child || body.childIndex != kNoSlot) return;
  std::vector<std::uint32_t>& list = childBodies[layer];
  body.childLayer = layer;
  body.childIndex = static_cast<std::uint32_t>(list.size());
  // Empty stamps make the next ChainChanged report a change, whatever chain the slot was used for
  // before.
  body.poseStamps.clear();
  list.push_back(slot);
}

// Same swap with the last entry as in RemoveFromTriggers; the body's own index is cleared last
// because the body may be that entry.
void PhysicsWorld::Impl::UnfileBody(std::uint32_t slot) {
  BodyRecord& body = bodies[slot];
  if (body.childIndex == kNoSlot) return;
  std::vector<std::uint32_t>& list = childBodies[body.childLayer];
  const std::uint32_t moved = list.back();
  list[body.childIndex] = moved;
  bodies[moved].childIndex = body.childIndex;
  list.pop_back();
  body.childIndex = kNoSlot;
}

void PhysicsWorld::Impl::WriteBack(float seconds) {
  for (BodyRecord& body : bodies) {
    Rigidbody2D* rigidbody = body.rigidbody;
    if (rigidbody == nullptr) continue;
    b2Vec2 position;
    float angle;
    b2Rot turn = body.xf.q;
    if (body.body != nullptr) {
      position = body.body->GetPosition();
      angle = body.body->GetAngle();
      turn = body.body->GetTransform().q;
    } else {
      const Vec2 velocity = rigidbody->velocity_;
      if (velocity == Vec2{} && rigidbody->angularVelocity_ == 0.0f) continue;
      // Without a Box2D body the pose is advanced by hand: velocity (2, 0) over 0.02 seconds moves
      // it 0.04 along x. Gravity and damping play no part here.
      position = body.xf.p + seconds * ToB2(velocity);
      angle = body.angle + rigidbody->angularVelocity_ * kDegreesToRadians * seconds;
      if (angle != body.angle) turn.Set(angle);
    }
    const bool moved = position != body.xf.p;
    const bool turned = angle != body.angle;
    if (!moved && !turned) continue;
    body.angle = angle;
    body.xf.p = position;
    body.xf.q = turn;
    Transform& transform = body.object->transform();
    // The body's own pose written to its transform is no change for the next sync to follow:
    // marked as listed already, the body is not listed by it.
    const bool listed = body.dirty;
    body.dirty = true;
    // Box2D has no depth, so z is put back from the last pose taken from the transform.
    if (moved) transform.SetPosition({position.x, position.y, body.position.z});
    if (turned) transform.SetRotation(angle * kRadiansToDegrees);
    body.dirty = listed;
    // Read back instead of reusing the values just written: under a parent they can return
    // slightly rounded, and FollowTransform's exact comparison would take that for a move and
    // reset the Box2D pose.
    body.position = transform.position();
    body.rotation = transform.rotation();
    MoveTriggers(body);
  }
}

// Colliders without a rigidbody under a moving parent follow it before triggers are found.
void PhysicsWorld::Impl::SyncChildStatics() {
  for (const std::vector<std::uint32_t>& list : childBodies) {
    for (const std::uint32_t slot : list) {
      BodyRecord& body = bodies[slot];
      // Children with a rigidbody had their pose settled by WriteBack. The check for them comes
      // first, so their stamps stay as they were for the next Sync to compare.
      if (body.rigidbody == nullptr && ChainChanged(body.object->transform(), body.poseStamps))
        FollowTransform(body);
    }
  }
}

// Sweep and prune over the bounds of every collider, along the axis where they spread most (as
// measured in the step before), in strips across that axis. Fast triggers need no tree kept up
// to date, and a pair is seen once whatever its bodies are.
void PhysicsWorld::Impl::FindTriggerPairs() {
  pairs.clear();
  sweep.clear();
  bool anyTrigger = false;
  double sum[2] = {0.0, 0.0};
  double squares[2] = {0.0, 0.0};
  float across0 = std::numeric_limits<float>::max();
  float across1 = -std::numeric_limits<float>::max();
  double acrossExtent = 0.0;
  for (std::uint32_t slot = 0; slot < colliders.size(); ++slot) {
    const ColliderRecord& record = colliders[slot];
    // A layer that meets no layer has no pairs to find; queries see it through their own lists.
    if (record.collider == nullptr || !record.built || collideMasks[record.layer] == 0) continue;
    // Trigger bounds are kept current by MoveTriggers and UpdateShape; those of solid colliders
    // are worked out here from the pose after the step.
    const b2AABB box = record.trigger ? record.bounds : record.shape.Bounds(PoseOf(record));
    SweepEntry entry;
    entry.lo = sweepAxis == 0 ? box.lowerBound.x : box.lowerBound.y;
    entry.hi = sweepAxis == 0 ? box.upperBound.x : box.upperBound.y;
    entry.lo2 = sweepAxis == 0 ? box.lowerBound.y : box.lowerBound.x;
    entry.hi2 = sweepAxis == 0 ? box.upperBound.y : box.upperBound.x;
    entry.slot = slot;
    entry.layerBit = static_cast<std::uint16_t>(1u << record.layer);
    entry.collideMask = collideMasks[record.layer];
    entry.object = record.object;
    entry.trigger = record.trigger;
    sweep.push_back(entry);
    anyTrigger = anyTrigger || record.trigger;
    across0 = std::min(across0, entry.lo2);
    across1 = std::max(across1, entry.hi2);
    acrossExtent += entry.hi2 - entry.lo2;
    const double cx = 0.5 * (box.lowerBound.x + box.upperBound.x);
    const double cy = 0.5 * (box.lowerBound.y + box.upperBound.y);
    sum[0] += cx;
    sum[1] += cy;
    squares[0] += cx * cx;
    squares[1] += cy * cy;
  }
  if (sweep.empty()) return;
  const double n = static_cast<double>(sweep.size());
  // Variance of the centres, the mean of squares less the square of the mean: x at 0 and 10 gives
  // 50 - 25 = 25, y at 0 and 2 gives 2 - 1 = 1, so x is swept.
  const double spreadX = squares[0] / n - (sum[0] / n) * (sum[0] / n);
  const double spreadY = squares[1] / n - (sum[1] / n) * (sum[1] / n);
  // Takes effect in the next step, as the entries above are already laid out along the old axis.
  // It is measured even when there are no triggers, so it is current once one appears.
  sweepAxis = spreadX > spreadY ? 0 : 1;
  if (!anyTrigger) return;

  // Strips a few typical sizes wide, about sqrt(n / 32) of them; a collider goes into every strip
  // it spans, and a pair counts in the strip where the overlap of its two spans begins.
  const float range = across1 - across0;
  const double meanExtent = std::max(acrossExtent / n, 1e-6);
  // With 800 colliders, a range of 100 and a mean extent of 2, this is min(5, 25) = 5 strips, each
  // 20 wide. The second term stops strips from getting narrower than two typical colliders.
  const double wanted = std::min(std::sqrt(n / 32.0), range / (2.0 * meanExtent));
  const int strips = std::clamp(static_cast<int>(wanted), 1, 64);
  const float stripWidth = strips > 1 ? range / static_cast<float>(strips) : 1.0f;
  auto stripOf = [&](float v) {
    // The clamp matters at the far edge, where dividing gives exactly the number of strips, one
    // past the last index.
    return strips == 1 ? 0 : std::clamp(static_cast<int>((v - across0) / stripWidth), 0, strips - 1);
  };
  // A counting sort into strips. Counts go one place up, so that the running sum turns them into
  // starts: 2, 0 and 3 entries give 0, 2, 2, 5, and the last value is the total.
  stripStarts.assign(static_cast<std::size_t>(strips) + 1, 0);
  for (const SweepEntry& entry : sweep) {
    for (int strip = stripOf(entry.lo2); strip <= stripOf(entry.hi2); ++strip) ++stripStarts[strip + 1];
  }
  for (int strip = 0; strip < strips; ++strip) stripStarts[strip + 1] += stripStarts[strip];
  binned.resize(stripStarts.back());
  // Write positions are a separate copy, because stripStarts must still mark the strips' limits
  // for the sweep below.
  stripFill.assign(stripStarts.begin(), stripStarts.end() - 1);
  for (const SweepEntry& entry : sweep) {
    for (int strip = stripOf(entry.lo2); strip <= stripOf(entry.hi2); ++strip)
      binned[stripFill[strip]++] = entry;
  }
  for (int strip = 0; strip < strips; ++strip) {
    SweepStrip(stripStarts[strip], stripStarts[strip + 1], strip, across0, stripWidth, strips);
  }
  // Sorting by serial makes the order of calls independent of strips and axis, and lets
  // DeliverTriggers compare with the last step in one pass.
  std::sort(pairs.begin(), pairs.end(),
            [](const TriggerPair& a, const TriggerPair& b) { return PairLess(a, b); });
}

void PhysicsWorld::Impl::SweepStrip(std::size_t begin, std::size_t end, int strip, float across0,
                                    float stripWidth, int strips) {
  std::sort(binned.begin() + static_cast<std::ptrdiff_t>(begin),
            binned.begin() + static_cast<std::ptrdiff_t>(end),
            [](const SweepEntry& a, const SweepEntry& b) { return a.lo < b.lo; });
  for (std::size_t i = begin; i < end; ++i) {
    const SweepEntry& a = binned[i];
    // Entries are sorted by lo, so the first one that starts beyond a.hi ends the search; those
    // after it start further still.
    for (std::size_t j = i + 1; j < end && binned[j].lo <= a.hi; ++j) {
      const SweepEntry& b = binned[j];
      if (!(a.trigger || b.trigger) || b.lo2 > a.hi2 || b.hi2 < a.lo2) continue;
      // One direction of the mask is enough, as SetLayerCollision sets both. Colliders on the same
      // object never form a pair.
      if ((a.collideMask & b.layerBit) == 0 || a.object == b.object) continue;
      if (strips > 1) {
        // Two colliders can share several strips. With strips 20 wide from 0, spans 15-25 and
        // 18-40 meet in strips 0 and 1; the overlap begins at 18, so strip 0 reports it. The
        // formula must stay the same as stripOf, or pairs get lost or doubled.
        const float start = std::max(a.lo2, b.lo2);
        if (std::clamp(static_cast<int>((start - across0) / stripWidth), 0, strips - 1) != strip) continue;
      }
      const ColliderRecord& ra = colliders[a.slot];
      const ColliderRecord& rb = colliders[b.slot];
      // The exact test comes last, being the dearest, and runs on pairs whose bounds already
      // overlap.
      if (ShapesOverlap(ra.shape, PoseOf(ra), rb.shape, PoseOf(rb)))
        pairs.push_back(MakePair(ra, a.slot, rb, b.slot));
    }
  }
}

// The serial tells whether the slot still belongs to the collider that formed the pair or has
// passed to a newer one. Objects waiting to be destroyed get no more calls and cause none.
bool PhysicsWorld::Impl::Valid(std::uint32_t slot, std::uint64_t serial) const {
  if (slot >= colliders.size()) return false;
  const ColliderRecord& record = colliders[slot];
  return record.collider != nullptr && record.serial == serial && !record.object->IsDestroyPending();
}

// The cached list holds while every component of the object lives and the object has as many:
// components only leave by being freed and only join at the end of the list. None is freed
// within a step, so one check a step will do; components added meanwhile join the next step.
void PhysicsWorld::Impl::RefreshReceivers(ColliderRecord& record) {
  if (record.receiversChecked == stepCount) return;
  record.receiversChecked = stepCount;
  UpdateReceivers(record);
}

// Also when the collider is built, so that its first contact in a step has nothing to gather.
void PhysicsWorld::Impl::UpdateReceivers(ColliderRecord& record) {
  bool current = record.componentTokens.size() == record.object->componentCount();
  for (std::size_t i = 0; current && i < record.componentTokens.size(); ++i) {
    current = !record.componentTokens[i].expired();
  }
  if (current) return;
  record.receivers.clear();
  record.componentTokens.clear();
  // By index: a pooled carrier's collider is built again every time it is taken.
  for (std::size_t i = 0; i < record.object->componentCount(); ++i) {
    Component& component = record.object->componentAt(i);
    // A token is kept for each component, receiver or not, because the check above compares their
    // number with the object's component count.
    record.componentTokens.push_back(component.AliveToken());
    if (!component.takesTriggerCalls()) continue;
    // The object's own colliders and rigidbodies are left out; calls go to its other components.
    const bool physics =
        dynamic_cast<Collider2D*>(&component) != nullptr || dynamic_cast<Rigidbody2D*>(&component) != nullptr;
    if (!physics) record.receivers.push_back(&component);
  }
}

void PhysicsWorld::Impl::Deliver(std::uint32_t self, std::uint64_t selfSerial, std::uint32_t other,
                                 std::uint64_t otherSerial, bool enter) {
  if (!Valid(self, selfSerial) || !Valid(other, otherSerial)) return;
  // A second reference is not kept: the calls below can move the record.
  RefreshReceivers(colliders[self]);
  // Receivers may add colliders (the records move) or components (seen from the next pair on);
  // nothing is freed before the end of the frame. Index afresh after every call.
  const std::size_t count = colliders[self].receivers.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!Valid(self, selfSerial) || !Valid(other, otherSerial)) return;
    Component* receiver = colliders[self].receivers[i];
    if (!receiver->isActiveAndEnabled()) continue;
    Collider2D& otherCollider = *colliders[other].collider;
    if (enter) {
      receiver->OnTriggerEnter2D(otherCollider);
    } else {
      receiver->OnTriggerStay2D(otherCollider);
    }
  }
}

void PhysicsWorld::Impl::DeliverTriggers() {
  // A new number makes each record's receiver list due for one check in this step, see
  // RefreshReceivers.
  ++stepCount;
  // Receivers may register colliders or run queries, which grow the records; index, don't hold.
  std::size_t previous = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Both lists are sorted, so one index runs through the old pairs. With old pairs (1,2) and
    // (3,4), a new (1,2) is a stay; for a new (2,5) the index moves on to (3,4), which is not
    // equal, so it is an enter. A pair that ended gets no call.
    const TriggerPair pair = pairs[i];
    while (previous < previousPairs.size() && PairLess(previousPairs[previous], pair)) ++previous;
    const bool stay = previous < previousPairs.size() && !PairLess(pair, previousPairs[previous]);
    // The collider registered earlier is served first. Each direction checks both sides anew, so a
    // destroy requested in the first call silences the second.
    Deliver(pair.slotA, pair.serialA, pair.slotB, pair.serialB, !stay);
    Deliver(pair.slotB, pair.serialB, pair.slotA, pair.serialA, !stay);
  }
  // This step's pairs become the old ones, and the two buffers trade places to reuse their memory.
  previousPairs.swap(pairs);
  pairs.clear();
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Cuts the links that colliders, rigidbodies and transforms hold to this world, as they may
// outlive it. The records are followed to their objects, so whatever is still registered must be
// alive here.
PhysicsWorld::~PhysicsWorld() {
  for (ColliderRecord& record : impl_->colliders) {
    if (record.collider != nullptr) record.collider->physics_ = nullptr;
  }
  for (BodyRecord& body : impl_->bodies) {
    if (body.object != nullptr && body.object->transform().watcher() == impl_.get())
      body.object->transform().SetWatcher(nullptr);
    if (body.rigidbody == nullptr) continue;
    body.rigidbody->physics_ = nullptr;
    body.rigidbody->body_ = nullptr;
  }
}

Vec2 PhysicsWorld::gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  impl_->world.SetGravity(ToB2(gravity));
}

// Kept symmetric: turning off 2 against 5 clears bit 5 in mask 2 and bit 2 in mask 5. Trigger
// sweeps read the masks directly, while fixtures get new filters at the next Sync.
void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= kPhysicsLayers || layerB < 0 || layerB >= kPhysicsLayers) {
    Log::Error("Layer collision {}-{} ignored: layers run from 0 to {}", layerA, layerB, kPhysicsLayers - 1);
    return;
  }
  auto set = [&](int a, int b) {
    const auto bit = static_cast<std::uint16_t>(1u << b);
    impl_->collideMasks[a] = collide ? impl_->collideMasks[a] | bit : impl_->collideMasks[a] & ~bit;
  };
  set(layerA, layerB);
  set(layerB, layerA);
  impl_->filtersDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  // Layers out of range count as ignored, since they have no mask to look up.
  if (layerA < 0 || layerA >= kPhysicsLayers || layerB < 0 || layerB >= kPhysicsLayers) return true;
  return !impl_->Collide(layerA, layerB);
}

void PhysicsWorld::FixedStep(World& /*world*/, float step) {
  Simulate(step);
}

// Receivers are called last, after the Box2D step is over, so they may add colliders or run
// queries. With zero seconds Box2D is not stepped, but changes are still synced and triggers still
// reported.
void PhysicsWorld::Simulate(float seconds) {
  Impl& impl = *impl_;
  impl.Sync(kAllLayers);
  if (seconds > 0.0f) impl.world.Step(seconds, kVelocityIterations, kPositionIterations);
  impl.WriteBack(seconds);
  impl.SyncChildStatics();
  impl.FindTriggerPairs();
  impl.DeliverTriggers();
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync(kAllLayers);
}

std::size_t PhysicsWorld::colliderCount() const {
  return impl_->liveColliders;
}

std::size_t PhysicsWorld::bodyCount() const {
  // Counts rigidbodies; the records that lone colliders use as their own bodies are passed over.
  std::size_t count = 0;
  for (const BodyRecord& body : impl_->bodies) count += body.rigidbody != nullptr ? 1 : 0;
  return count;
}

// The pairs of the last finished step. While receivers are being called, this is still the count
// of the step before.
std::size_t PhysicsWorld::triggerPairCount() const {
  return impl_->previousPairs.size();
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider2D& collider) {
  Impl& impl = *impl_;
  const std::uint32_t slot = impl.AllocateCollider();
  ColliderRecord& record = impl.colliders[slot];
  record.collider = &collider;
  record.object = &collider.gameObject();
  // Fresh for each registration, so a pooled collider that comes back enters its triggers anew.
  record.serial = impl.nextSerial++;
  collider.physics_ = this;
  collider.slot_ = slot;
  impl.MarkColliderDirty(slot);
  for (std::size_t i = 0; i < record.object->componentCount(); ++i) {
    auto* rigidbody = dynamic_cast<Rigidbody2D*>(&record.object->componentAt(i));
    // A rigidbody not yet registered with this world is passed over; when it registers, it takes
    // the collider over from the body made below.
    if (rigidbody != nullptr && rigidbody->physics_ == this) {
      impl.AttachTo(slot, rigidbody->slot_);
      return;
    }
  }
  impl.AttachOwnBody(slot);
}

// Detach needs the record's body link, so it has to come before the record is freed.
void PhysicsWorld::Unregister(Collider2D& collider) {
  const std::uint32_t slot = collider.slot_;
  impl_->Detach(slot);
  impl_->FreeCollider(slot);
  collider.physics_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody2D& rigidbody) {
  Impl& impl = *impl_;
  const std::uint32_t slot = impl.AllocateBody();
  BodyRecord& body = impl.bodies[slot];
  body.rigidbody = &rigidbody;
  body.object = &rigidbody.gameObject();
  const Transform& transform = body.object->transform();
  body.position = transform.position();
  body.rotation = transform.rotation();
  body.angle = body.rotation * kDegreesToRadians;
  body.xf.Set(b2Vec2(body.position.x, body.position.y), body.angle);
  rigidbody.physics_ = this;
  rigidbody.slot_ = slot;
  // No Box2D body exists yet, and EnsureBody will read the settings as they are then.
  rigidbody.settingsChanged_ = false;
  impl.Watch(slot);
  impl.MarkDirty(slot);
  // Colliders of the object that sat on their own static bodies move onto this one.
  for (Collider2D* collider : body.object->GetComponents<Collider2D>()) {
    if (collider->physics_ != this) continue;
    const std::uint32_t colliderSlot = collider->slot_;
    // Colliders that already belong to a rigidbody stay with it.
    if (impl.bodies[impl.colliders[colliderSlot].body].rigidbody != nullptr) continue;
    impl.Detach(colliderSlot);
    impl.AttachTo(colliderSlot, slot);
    // Detach tore the collider down, so it has to be built again on the new body.
    impl.MarkColliderDirty(colliderSlot);
  }
}

void PhysicsWorld::Unregister(Rigidbody2D& rigidbody) {
  Impl& impl = *impl_;
  const std::uint32_t slot = rigidbody.slot_;
  // A copy, because AttachOwnBody may grow bodies and move the record that owns the list.
  const std::vector<std::uint32_t> attached = impl.bodies[slot].colliders;
  for (std::uint32_t colliderSlot : attached) {
    // Before AttachOwnBody, while the record still points to the body that holds the fixture.
    impl.TearDown(colliderSlot);
    impl.AttachOwnBody(colliderSlot);
    impl.MarkColliderDirty(colliderSlot);
  }
  impl.DestroyBody(impl.bodies[slot]);
  impl.FreeBody(slot);
  rigidbody.physics_ = nullptr;
}

// Null for a collider that sits on a body of its own. The collider must be registered, as its slot
// is used unchecked.
Rigidbody2D* PhysicsWorld::AttachedRigidbody(const Collider2D& collider) const {
  return impl_->bodies[impl_->colliders[collider.slot_].body].rigidbody;
}

// Not const, since pending changes are applied first; the collider's own layer is enough for the
// check of child chains.
bool PhysicsWorld::ColliderContains(const Collider2D& collider, Vec2 point) {
  impl_->Sync(LayerMask{1u << PhysicsLayer(collider.gameObject().layer())});
  const ColliderRecord& record = impl_->colliders[collider.slot_];
  return record.shape.Contains(impl_->PoseOf(record), ToB2(point));
}

// The new mass reaches Box2D at the next Sync, not at once.
void PhysicsWorld::MassChanged(const Rigidbody2D& rigidbody) {
  impl_->NeedMass(impl_->bodies[rigidbody.slot_]);
}

void PhysicsWorld::BodyChanged(const Rigidbody2D& rigidbody) {
  impl_->MarkDirty(rigidbody.slot_);
}

void PhysicsWorld::ColliderChanged(const Collider2D& collider) {
  impl_->MarkColliderDirty(collider.slot_);
}

// The pose as of the last sync or step; a transform moved since then does not show yet.
Vec2 PhysicsWorld::BodyPosition(const Rigidbody2D& rigidbody) const {
  const b2Vec2 p = impl_->bodies[rigidbody.slot_].xf.p;
  return {p.x, p.y};
}

float PhysicsWorld::BodyRotation(const Rigidbody2D& rigidbody) const {
  // Converted from the angle kept in radians, not read from the transform.
  return impl_->bodies[rigidbody.slot_].angle * kRadiansToDegrees;
}

}  // namespace engine
