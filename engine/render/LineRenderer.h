#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// A polyline in the world drawn as a flat ribbon (beams, guides). Width and colour run from the
// first point to the last by distance along the line. Fewer than two points draw nothing.
class LineRenderer : public Drawable {
 public:
  // World units.
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Otherwise the points are in the object's local space and follow its transform.
  bool useWorldSpace = true;
  // Joins the last point back to the first.
  bool loop = false;

  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColor(Color color) { startColor = endColor = color; }

  // Into the memory it has: a beam moves its ends every frame.
  void SetPositions(std::span<const Vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
  }
  void SetPositions(std::initializer_list<Vec3> positions) { positions_.assign(positions); }
  const std::vector<Vec3>& positions() const { return positions_; }
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (and read as the origin).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;

  // The triangles as drawn through `camera` (output pixels); returns how many were added.
  std::size_t BuildTriangles(const Camera& camera, std::vector<Vertex>& out) const;

  DrawSpace drawSpace() const override { return DrawSpace::World; }
  void Draw(DrawContext& context) override;

 private:
  std::vector<Vec3> positions_;
  std::vector<Vertex> vertices_;  // reused each frame
};

}  // namespace engine
