/*
 * Answers point, box, circle, collider and ray queries against the colliders of a PhysicsWorld.
 * The public methods first call Sync, so that changes made since the last step count, and then use
 * the Impl helpers, which take candidates by bounding box and test the exact shape. Lists and ties
 * are ordered by serial, so results don't depend on the order in which candidates turn up. Raycast
 * works in three stages: shapes around the start, solid fixtures through Box2D, then triggers.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Rays asked to go on for ever stop here.
constexpr float kMaxRayLength = 1e6f;

struct Found {
  std::uint64_t serial;
  Collider2D* collider;
};

std::vector<Collider2D*> InEnableOrder(std::vector<Found>& found, int maxResults) {
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.serial < b.serial; });
  // Cut after sorting, so a limit keeps the lowest serials: 7, 2 and 5 with a limit of 2 give 2
  // and 5. A negative limit becomes 0 before the cast, which would otherwise turn it into a huge
  // count.
  const std::size_t count = std::min(found.size(), static_cast<std::size_t>(std::max(0, maxResults)));
  std::vector<Collider2D*> colliders;
  colliders.reserve(count);
  for (std::size_t i = 0; i < count; ++i) colliders.push_back(found[i].collider);
  return colliders;
}

// Whether the segment from p1 toward p2, up to `maxFraction` of it, meets the box (also when it
// starts inside, which Box2D's box test rejects).
bool SegmentMeetsBox(b2Vec2 p1, b2Vec2 p2, float maxFraction, const b2AABB& box) {
  // low and high bound the part of the segment inside the box on the axes seen so far. From x 0 to
  // 10 against a box from 2 to 4, the x axis leaves 0.2 to 0.4; if the y axis leaves no overlap
  // with that, the segment misses.
  float low = 0.0f;
  float high = maxFraction;
  const b2Vec2 d = p2 - p1;
  for (int axis = 0; axis < 2; ++axis) {
    const float origin = axis == 0 ? p1.x : p1.y;
    const float delta = axis == 0 ? d.x : d.y;
    const float min = axis == 0 ? box.lowerBound.x : box.lowerBound.y;
    const float max = axis == 0 ? box.upperBound.x : box.upperBound.y;
    // Parallel to this axis the segment never crosses its sides, and dividing by delta would fail,
    // so the start alone decides.
    if (delta == 0.0f) {
      if (origin < min || origin > max) return false;
      continue;
    }
    float t1 = (min - origin) / delta;
    float t2 = (max - origin) / delta;
    // A segment running toward lower coordinates meets the upper side first.
    if (t1 > t2) std::swap(t1, t2);
    low = std::max(low, t1);
    high = std::min(high, t2);
    if (low > high) return false;
  }
  return true;
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::Impl::PointHits(b2Vec2 point, LayerMask mask, bool includeTriggers,
                                                       int maxResults) {
  std::vector<Found> found;
  // A tiny box around the point to gather candidates; Contains below makes the exact decision.
  b2AABB box;
  box.lowerBound = point - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = point + b2Vec2(b2_epsilon, b2_epsilon);
  ForEachCandidate(box, mask, includeTriggers, [&](std::uint32_t slot) {
    const ColliderRecord& record = colliders[slot];
    if (record.shape.Contains(PoseOf(record), point)) found.push_back({record.serial, record.collider});
  });
  return InEnableOrder(found, maxResults);
}

Collider2D* PhysicsWorld::Impl::FirstPointHit(b2Vec2 point, LayerMask mask, bool includeTriggers,
                                              const GameObject* skip) {
  Found first{0, nullptr};
  b2AABB box;
  box.lowerBound = point - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = point + b2Vec2(b2_epsilon, b2_epsilon);
  ForEachCandidate(box, mask, includeTriggers, [&](std::uint32_t slot) {
    const ColliderRecord& record = colliders[slot];
    // Keeps the lowest serial in a single pass without a list, and rejects later serials before
    // the costlier shape test.
    if (record.object == skip || (first.collider != nullptr && record.serial > first.serial)) return;
    if (record.shape.Contains(PoseOf(record), point)) first = {record.serial, record.collider};
  });
  return first.collider;
}

std::vector<Collider2D*> PhysicsWorld::Impl::ShapeHits(const PhysicsShape& shape, const b2Transform& xf,
                                                       LayerMask mask, bool includeTriggers, int maxResults,
                                                       const GameObject* skip) {
  std::vector<Found> found;
  ForEachCandidate(shape.Bounds(xf), mask, includeTriggers, [&](std::uint32_t slot) {
    const ColliderRecord& record = colliders[slot];
    if (record.object == skip) return;
    if (ShapesOverlap(shape, xf, record.shape, PoseOf(record)))
      found.push_back({record.serial, record.collider});
  });
  return InEnableOrder(found, maxResults);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) {
  impl_->Sync(mask);
  return impl_->FirstPointHit(b2Vec2(point.x, point.y), mask, queriesHitTriggers_, nullptr);
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, LayerMask mask) {
  impl_->Sync(mask);
  return impl_->PointHits(b2Vec2(point.x, point.y), mask, queriesHitTriggers_, kNoLimit);
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                  const GameObject* ignore) {
  Impl& impl = *impl_;
  impl.Sync(mask);
  const b2Vec2 start(origin.x, origin.y);
  const float length = direction.Length();
  // The direction need not be normalised. A zero direction stays zero, and the query can still
  // report a shape around the origin.
  const Vec2 unit = length > 0.0f ? direction * (1.0f / length) : Vec2{};

  // Box2D's ray casts skip shapes the ray starts in; those are hit at once.
  if (Collider2D* inside = impl.FirstPointHit(start, mask, queriesHitTriggers_, ignore))
    return RaycastHit2D{inside, origin, unit * -1.0f, 0.0f, 0.0f};

  const float reach = std::min(distance, kMaxRayLength);
  // Written as a negated comparison so that a NaN distance is turned away along with zero and
  // negative ones.
  if (length == 0.0f || !(reach > 0.0f)) return std::nullopt;
  const b2Vec2 end = start + reach * b2Vec2(unit.x, unit.y);
  // Far from the origin a short ray can vanish in float rounding: at x = 1000000, adding 0.01
  // changes nothing. Box2D asserts that a ray has some length.
  if ((end - start).LengthSquared() <= 0.0f) return std::nullopt;

  // The nearest hit so far, shared by the solid and trigger passes so that both compete under the
  // same rule.
  struct Best {
    float fraction = 1.0f;
    std::uint64_t serial = 0;
    Collider2D* collider = nullptr;
    b2Vec2 normal{0.0f, 0.0f};
    // Equal distances go to the collider enabled first, as in the other queries.
    bool Offer(float f, const ColliderRecord& record, b2Vec2 n) {
      if (collider != nullptr && (f > fraction || (f == fraction && record.serial > serial))) return false;
      fraction = f;
      serial = record.serial;
      collider = record.collider;
      normal = n;
      return true;
    }
  } best;

  struct Solids final : b2RayCastCallback {
    Impl* impl;
    LayerMask mask;
    const GameObject* ignore;
    Best* best;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& /*point*/, const b2Vec2& normal,
                        float fraction) override {
      const ColliderRecord& record =
          impl->colliders[static_cast<std::uint32_t>(fixture->GetUserData().pointer)];
      // Returning -1 tells Box2D to ignore this fixture and go on with the ray unchanged.
      // Returning the best fraction below shortens the ray instead, which is needed because
      // fixtures are not reported in order of distance.
      if (!mask.Contains(record.layer) || record.object == ignore) return -1.0f;
      best->Offer(fraction, record, normal);
      return best->fraction;
    }
  } solids;
  solids.impl = &impl;
  solids.mask = mask;
  solids.ignore = ignore;
  solids.best = &best;
  impl.world.RayCast(&solids, start, end);

  if (queriesHitTriggers_) {
    b2RayCastInput input;
    input.p1 = start;
    input.p2 = end;
    for (int layer = 0; layer < kPhysicsLayers; ++layer) {
      if (!mask.Contains(layer)) continue;
      for (std::uint32_t slot : impl.triggers[layer]) {
        const ColliderRecord& record = impl.colliders[slot];
        // Starts from the nearest solid hit and shrinks with each closer trigger, so triggers
        // beyond the best hit drop out early.
        input.maxFraction = best.fraction;
        if (record.object == ignore || !SegmentMeetsBox(start, end, best.fraction, record.bounds)) continue;
        b2RayCastOutput output;
        // The last argument is the child index; circles and polygons have one child, 0.
        if (record.shape.get()->RayCast(&output, input, impl.PoseOf(record), 0)) {
          best.Offer(output.fraction, record, output.normal);
        }
      }
    }
  }

  if (best.collider == nullptr) return std::nullopt;
  // fraction is relative to the capped reach, while the returned share is relative to the distance
  // asked for. With a distance of 2000000 the reach is 1000000, so a fraction of 0.5 gives 500000
  // travelled and a share of 0.25.
  const float travelled = best.fraction * reach;
  const b2Vec2 point = start + travelled * b2Vec2(unit.x, unit.y);
  const float share = std::isinf(distance) ? 0.0f : travelled / distance;
  return RaycastHit2D{best.collider, {point.x, point.y}, {best.normal.x, best.normal.y}, travelled, share};
}

std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask,
                                                  int maxResults) {
  if (maxResults <= 0) return {};
  impl_->Sync(mask);
  PhysicsShape box;
  box.circle = false;
  // SetAsBox takes half extents. Negative sizes count by their magnitude, and the minimum keeps a
  // zero size from giving a polygon without area.
  box.boxShape.SetAsBox(std::max(kMinHalfExtent, std::fabs(size.x) * 0.5f),
                        std::max(kMinHalfExtent, std::fabs(size.y) * 0.5f));
  // Box2D gives polygons a thin skin by default; without it the query box has exactly the size
  // asked for.
  box.boxShape.m_radius = 0.0f;
  const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angle * kDegreesToRadians));
  return impl_->ShapeHits(box, xf, mask, queriesHitTriggers_, maxResults, nullptr);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask,
                                                     int maxResults) {
  if (maxResults <= 0) return {};
  impl_->Sync(mask);
  PhysicsShape circle;
  // A negative radius counts as 0, which leaves a single point.
  circle.circleShape.m_radius = std::max(0.0f, radius);
  const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0.0f));
  return impl_->ShapeHits(circle, xf, mask, queriesHitTriggers_, maxResults, nullptr);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCollider(const Collider2D& collider, LayerMask mask,
                                                       int maxResults) {
  // Also covers a collider that isn't registered anywhere, whose slot_ must not be used as an
  // index.
  if (maxResults <= 0 || collider.physics_ != this) return {};
  // The collider's own layer joins the sync even if the caller isn't searching it, because its
  // shape and pose are read below. If PhysicsLayer gives 3, bit value 8 is added; the search
  // itself keeps the caller's mask.
  impl_->Sync(LayerMask{mask.value | 1u << PhysicsLayer(collider.gameObject().layer())});
  const ColliderRecord& record = impl_->colliders[collider.slot_];
  // Passing the record's object as skip leaves out the collider itself and any others on the same
  // object.
  return impl_->ShapeHits(record.shape, impl_->PoseOf(record), mask, queriesHitTriggers_, maxResults,
                          record.object);
}

}  // namespace engine
