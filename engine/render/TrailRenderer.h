#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// A ribbon behind a moving object. In LateUpdate, after the frame's moves, the object's world
// position is recorded when it has moved at least `minVertexDistance` since the last point; a
// point lives `time` seconds of scaled time, so a time scale of 0 holds the trail still. Width
// and colour run from the head (start) to the tail (end), and the alpha also fades to 0 towards
// the tail.
// Pooled objects call Clear when they are reused, so the trail does not jump across the screen.
// While the world's renderer does not draw (a headless run) nothing is recorded and the trail
// is not even visited: a trail is only ever looked at, and a battle has thousands of them.
class TrailRenderer : public Drawable {
 public:
  struct Point {
    Vec3 position;
    double born = 0.0;  // scaled time
  };

  // Seconds a point lives.
  float time = 0.5f;
  // World units the object moves before a new point is recorded.
  float minVertexDistance = 0.1f;
  // World units.
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 1.0f};
  // While false no points are added (those there still age and go) and the ribbon no longer
  // reaches to the object.
  bool emitting = true;

  void Clear() {
    points_.clear();
    lastRecorded_.reset();
  }
  // Recorded points, oldest first.
  const std::deque<Point>& points() const { return points_; }
  std::size_t positionCount() const { return points_.size(); }

  // The triangles as drawn through `camera` (output pixels); returns how many were added.
  std::size_t BuildTriangles(const Camera& camera, std::vector<Vertex>& out) const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  DrawSpace drawSpace() const override { return DrawSpace::World; }
  void Draw(DrawContext& context) override;

 private:
  void Expire(double now);
  // Ages the points and adds the object's position when it has moved far enough.
  void Record();
  // The world's renderer while enabled; null in a world without one.
  const Renderer* renderer_ = nullptr;

  std::deque<Point> points_;
  // Kept after its point expires, so an object at rest records nothing more.
  std::optional<Vec3> lastRecorded_;
  std::vector<Vertex> vertices_;  // reused each frame
};

}  // namespace engine
