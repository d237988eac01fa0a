/*
 * Turns a list of points into a ribbon of triangles in output pixels. Draw rebuilds the ribbon
 * through the camera on each call, and BuildTriangles does the geometry without touching the
 * object.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/StripMesh.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3{};
  return positions_[static_cast<std::size_t>(index)];
}

// Appends to `out` without clearing it, so Draw empties its buffer first.
std::size_t LineRenderer::BuildTriangles(const Camera& camera, std::vector<Vertex>& out) const {
  if (positions_.size() < 2) return 0;
  const Transform& t = transform();
  std::vector<Vec3> world;
  world.reserve(positions_.size() + 1);
  for (const Vec3& position : positions_)
    world.push_back(useWorldSpace ? position : t.TransformPoint(position));

  // Width and colour follow the distance along the line, the closing segment of a loop included.
  std::vector<float> along(world.size(), 0.0f);
  for (std::size_t i = 1; i < world.size(); ++i)
    along[i] = along[i - 1] + Vec3::Distance(world[i - 1], world[i]);
  // For points at 0, 3 and 4 units on a straight line the total is 4 and the fractions are 0, 0.75
  // and 1. As a loop the way back adds 4, so they become 0, 0.375 and 0.5.
  const float total = along.back() + (loop ? Vec3::Distance(world.back(), world.front()) : 0.0f);

  const float pixelsPerUnit = camera.PixelsPerUnit();
  std::vector<StripPoint> strip;
  strip.reserve(world.size());
  for (std::size_t i = 0; i < world.size(); ++i) {
    // Points that all coincide give a total of 0; they take the start width and colour instead of
    // dividing by it.
    const float f = total > 0.0f ? along[i] / total : 0.0f;
    strip.push_back(StripPoint{camera.WorldToScreenPoint(world[i]),
                               (startWidth + (endWidth - startWidth) * f) * pixelsPerUnit,
                               MixColor(startColor, endColor, f)});
  }
  return AppendStrip(strip, loop, out);
}

void LineRenderer::Draw(DrawContext& context) {
  vertices_.clear();
  if (BuildTriangles(*context.camera, vertices_) == 0) return;
  if (!BoundsMeet(vertices_, context.viewport)) return;
  context.backend.DrawTriangles(0, vertices_);
}

}  // namespace engine
