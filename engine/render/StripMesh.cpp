/*
 * Builds ribbon triangles from a list of points and tests whether the result can be seen.
 * AppendStrip first drops repeated points, then gives each remaining point a left and a right
 * corner, and last joins neighbouring corner pairs into triangles. BoundsMeet can then be run on
 * those vertices before they are sent.
 */
#include "engine/render/StripMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Closer than this (output pixels) two points are one.
constexpr float kSamePoint = 1e-3f;

Vec2 Normalized(Vec2 v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : Vec2{};
}

Vertex MakeVertex(Vec2 position, Color color) {
  return Vertex{position.x, position.y, color, 0.0f, 0.0f};
}

}  // namespace

std::size_t AppendStrip(std::span<const StripPoint> input, bool loop, std::vector<Vertex>& out) {
  std::vector<StripPoint> points;
  points.reserve(input.size());
  for (const StripPoint& point : input) {
    // The comparison is with the last point kept, not the last one read, so many tiny steps still
    // add up to a new point.
    if (points.empty() || (point.position - points.back().position).Length() > kSamePoint)
      points.push_back(point);
  }
  if (loop && points.size() > 2 &&
      (points.back().position - points.front().position).Length() <= kSamePoint) {
    points.pop_back();
  }
  const std::size_t count = points.size();
  if (count < 2) return 0;
  // Closing a two-point path would lay a second segment over the first.
  if (count < 3) loop = false;

  // Each point's two edge corners.
  std::vector<Vec2> left(count);
  std::vector<Vec2> right(count);
  for (std::size_t i = 0; i < count; ++i) {
    const bool hasPrevious = loop || i > 0;
    const bool hasNext = loop || i + 1 < count;
    Vec2 direction;
    if (hasPrevious)
      direction = direction + Normalized(points[i].position - points[(i + count - 1) % count].position);
    if (hasNext) direction = direction + Normalized(points[(i + 1) % count].position - points[i].position);
    direction = Normalized(direction);
    if (direction.Length() == 0.0f) {
      // The path doubles back on itself: take the incoming direction.
      direction = Normalized(points[i].position - points[(i + count - 1) % count].position);
    }
    // The direction turned a quarter, at half the width: direction (1, 0) and width 4 put the
    // corners 2 pixels either side.
    const Vec2 across = Vec2{-direction.y, direction.x} * (points[i].width * 0.5f);
    left[i] = points[i].position + across;
    right[i] = points[i].position - across;
  }

  const std::size_t segments = loop ? count : count - 1;
  out.reserve(out.size() + segments * 6);
  // Neighbouring segments reuse the same corner pair, so the ribbon has no gap at a bend. In a
  // loop, the modulo joins the last point to the first.
  for (std::size_t s = 0; s < segments; ++s) {
    const std::size_t a = s;
    const std::size_t b = (s + 1) % count;
    out.push_back(MakeVertex(left[a], points[a].color));
    out.push_back(MakeVertex(right[a], points[a].color));
    out.push_back(MakeVertex(left[b], points[b].color));
    out.push_back(MakeVertex(right[a], points[a].color));
    out.push_back(MakeVertex(right[b], points[b].color));
    out.push_back(MakeVertex(left[b], points[b].color));
  }
  return segments * 2;
}

// Compares bounding boxes only, so a bent ribbon may pass without a visible triangle. Touching
// edges count as meeting.
bool BoundsMeet(std::span<const Vertex> vertices, const PixelRect& viewport) {
  if (vertices.empty()) return false;
  float left = vertices.front().x;
  float right = left;
  float top = vertices.front().y;
  float bottom = top;
  for (const Vertex& vertex : vertices) {
    left = std::min(left, vertex.x);
    right = std::max(right, vertex.x);
    top = std::min(top, vertex.y);
    bottom = std::max(bottom, vertex.y);
  }
  return right >= viewport.x && left <= viewport.x + viewport.width && bottom >= viewport.y &&
         top <= viewport.y + viewport.height;
}

}  // namespace engine
