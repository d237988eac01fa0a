#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// One point of a strip, in output pixels.
struct StripPoint {
  Vec2 position;
  float width = 0.0f;
  Color color;
};

// Appends the triangles of a ribbon through `points`, two per segment. At each point the
// ribbon's edge lies across the mean direction of the segments that meet there, without mitre
// lengthening, so sharp turns pinch a little instead of spiking. Repeated points are skipped;
// `loop` also joins the last point to the first. Returns the number of triangles added.
std::size_t AppendStrip(std::span<const StripPoint> points, bool loop, std::vector<Vertex>& out);

// Whether the box around the vertices meets `viewport`, so ribbons off screen are not sent.
bool BoundsMeet(std::span<const Vertex> vertices, const PixelRect& viewport);

// Straight interpolation of every channel, alpha included.
constexpr Color MixColor(Color a, Color b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
