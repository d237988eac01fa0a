/*
 * Turns a sprite's layered shapes into pixels by measuring, at each pixel centre, the signed
 * distance to a shape's edge and converting it to coverage. RasterizeSprite takes the layers in
 * list order, limits each one to its ShapeBounds box plus a margin, and hands SignedDistance's
 * result to Paint, which blends into one shared buffer of premultiplied floats. Once the layers
 * are done, the buffer is divided back to straight alpha and stored as bytes. Distances and boxes
 * are in sprite units.
 */
#include "engine/render/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Positive degrees turn counter-clockwise with y up; the distance functions pass the negated shape
// angle to bring a point into the shape's own axes.
Vec2 Rotate(Vec2 v, float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float RectDistance(const SpriteShape& shape, Vec2 point) {
  const Vec2 local = Rotate(point - shape.center, -shape.rotation);
  const Vec2 half = shape.size * 0.5f;
  // The cap keeps the box inset by the corner from turning negative: a 2 by 1 rectangle with
  // radius 3 gets 0.5 and becomes a capsule.
  const float corner = std::min({shape.cornerRadius, half.x, half.y});
  const Vec2 q{std::abs(local.x) - half.x + corner, std::abs(local.y) - half.y + corner};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  // Outside, the positive part of q gives the distance; inside, its larger, negative component
  // does. For a 2 by 2 rectangle without rounding, (2, 0) gives q (1, -1) and distance 1, and the
  // centre gives -1.
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

float SegmentDistance(Vec2 point, Vec2 from, Vec2 to) {
  const Vec2 along = to - from;
  const Vec2 offset = point - from;
  const float lengthSquared = Dot(along, along);
  // Clamping t gives the segment round ends. A zero-length segment takes t = 0 and measures from
  // its one point instead of dividing by zero.
  const float t = lengthSquared > 0.0f ? std::clamp(Dot(offset, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return (offset - along * t).Length();
}

// Distance to the nearest edge, negative when an even-odd crossing count puts the point inside.
float PolygonDistance(const std::vector<Vec2>& points, Vec2 point) {
  float nearest = (point - points.front()).Length();
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is included. The list must not be
  // empty, which SignedDistance ensures.
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 a = points[i];
    const Vec2 b = points[j];
    nearest = std::min(nearest, SegmentDistance(point, a, b));
    // The edge must have its ends on different sides of the point's height. Treating equal heights
    // as "not above" keeps a corner from being counted inconsistently by its two edges, and a
    // horizontal edge never reaches the division.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside ? -nearest : nearest;
}

// A circle's sector about +x, optionally hollowed to a ring segment.
float WedgeDistance(const SpriteShape& shape, Vec2 point) {
  const Vec2 local = Rotate(point - shape.center, -shape.direction);
  const float outer = local.Length() - shape.radius;
  float distance = outer;
  if (shape.angle < 360.0f) {
    // Mirrored about the axis, the sector is bounded by one ray at half the opening.
    const float half = shape.angle * 0.5f * std::numbers::pi_v<float> / 180.0f;
    const Vec2 ray{std::cos(half), std::sin(half)};
    const Vec2 p{local.x, std::abs(local.y)};
    const float toRay = (p - ray * std::clamp(Dot(p, ray), 0.0f, shape.radius)).Length();
    const float side = ray.x * p.y - ray.y * p.x;  // above the ray: outside the sector
    // The larger distance wins because a point must be inside both the disc and the sector. With
    // radius 1 and a 90 degree opening, (0.5, 0) is 0.5 inside the arc but about 0.354 from the
    // ray, so the result is -0.354.
    distance = std::max(outer, side > 0.0f ? toRay : -toRay);
  }
  if (shape.innerRadius > 0.0f) distance = std::max(distance, shape.innerRadius - local.Length());
  return distance;
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Premultiplied while layers are painted, straight when stored.
struct Pixel {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

void Paint(Pixel& pixel, const SpriteLayer& layer, float distance, float pixelsPerSpriteUnit) {
  const float edgePixels = std::max(1.0f, layer.feather * pixelsPerSpriteUnit);
  // The soft edge straddles the outline, so coverage is 0.5 at distance 0. With feather 0.1 and 50
  // pixels per unit the edge is 5 pixels wide, and a point 1 pixel outside gets 0.3.
  const float coverage = std::clamp(0.5f - distance * pixelsPerSpriteUnit / edgePixels, 0.0f, 1.0f);
  if (coverage <= 0.0f) return;
  const float alpha = coverage * layer.color.a;
  if (layer.op == SpriteLayerOp::Cut) {
    // Scaling all four premultiplied channels alike lowers the opacity without shifting the colour
    // that remains.
    const float keep = 1.0f - alpha;
    pixel = Pixel{pixel.r * keep, pixel.g * keep, pixel.b * keep, pixel.a * keep};
    return;
  }
  float shade = 1.0f;
  // The shade climbs from bevelShade at the edge to 1 at depth bevel: with bevelShade 0.5, half
  // that depth gives 0.75. A zero bevel is skipped because SmoothStep would divide by it.
  if (layer.bevel > 0.0f)
    shade = layer.bevelShade + (1.0f - layer.bevelShade) * SmoothStep(0.0f, layer.bevel, -distance);
  const float keep = 1.0f - alpha;
  pixel.r = layer.color.r * shade * alpha + pixel.r * keep;
  pixel.g = layer.color.g * shade * alpha + pixel.g * keep;
  pixel.b = layer.color.b * shade * alpha + pixel.b * keep;
  pixel.a = alpha + pixel.a * keep;
}

struct Bounds {
  Vec2 min;
  Vec2 max;
};

Bounds Around(Vec2 center, float extentX, float extentY) {
  return {{center.x - extentX, center.y - extentY}, {center.x + extentX, center.y + extentY}};
}

// A box the shape lies within, in sprite units.
Bounds ShapeBounds(const SpriteShape& shape) {
  switch (shape.type) {
    case SpriteShapeType::Rect: {
      const float radians = shape.rotation * std::numbers::pi_v<float> / 180.0f;
      const float c = std::abs(std::cos(radians));
      const float s = std::abs(std::sin(radians));
      const Vec2 half = shape.size * 0.5f;
      // Both half sides projected on each axis give the turned extent: 2 by 2 at 45 degrees
      // reaches about 1.414 each way.
      return Around(shape.center, c * half.x + s * half.y, s * half.x + c * half.y);
    }
    case SpriteShapeType::Circle:
    case SpriteShapeType::Wedge:
      // A wedge takes its whole disc's box, larger than needed but valid for any direction and
      // opening.
      return Around(shape.center, shape.radius, shape.radius);
    case SpriteShapeType::Ring:
      return Around(shape.center, shape.radius + shape.thickness * 0.5f,
                    shape.radius + shape.thickness * 0.5f);
    case SpriteShapeType::Polygon: {
      if (shape.points.empty()) return {};
      Bounds box{shape.points.front(), shape.points.front()};
      for (const Vec2& p : shape.points) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
      }
      return box;
    }
    case SpriteShapeType::Segment: {
      const float half = shape.width * 0.5f;
      return {{std::min(shape.from.x, shape.to.x) - half, std::min(shape.from.y, shape.to.y) - half},
              {std::max(shape.from.x, shape.to.x) + half, std::max(shape.from.y, shape.to.y) + half}};
    }
  }
  return {};
}

}  // namespace

float SignedDistance(const SpriteShape& shape, Vec2 point) {
  switch (shape.type) {
    case SpriteShapeType::Rect:
      return RectDistance(shape, point);
    case SpriteShapeType::Circle:
      return (point - shape.center).Length() - shape.radius;
    case SpriteShapeType::Ring:
      return std::abs((point - shape.center).Length() - shape.radius) - shape.thickness * 0.5f;
    case SpriteShapeType::Polygon:
      // Fewer than three points enclose no area; the huge distance makes Paint's coverage 0.
      return shape.points.size() < 3 ? 1e9f : PolygonDistance(shape.points, point);
    case SpriteShapeType::Segment:
      return SegmentDistance(point, shape.from, shape.to) - shape.width * 0.5f;
    case SpriteShapeType::Wedge:
      return WedgeDistance(shape, point);
  }
  return 1e9f;
}

Image RasterizeSprite(const SpriteDefinition& sprite) {
  const float unit = static_cast<float>(std::min(sprite.width, sprite.height)) * 0.5f;
  const float halfWidth = static_cast<float>(sprite.width) * 0.5f;
  const float halfHeight = static_cast<float>(sprite.height) * 0.5f;
  std::vector<Pixel> pixels(static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height));

  for (const SpriteLayer& layer : sprite.layers) {
    // Only the pixels the layer can touch: its box grown by its soft edge.
    Bounds box = ShapeBounds(layer.shape);
    // The margin is the soft edge plus one spare pixel, converted to sprite units: with unit 50
    // and no feather, 2 / 50 = 0.04.
    const float margin = (std::max(1.0f, layer.feather * unit) + 1.0f) / unit;
    const int left = std::max(0, static_cast<int>(std::floor((box.min.x - margin) * unit + halfWidth)));
    const int right =
        std::min(sprite.width, static_cast<int>(std::ceil((box.max.x + margin) * unit + halfWidth)));
    // Rows run downwards while y points up, so the first row comes from the box's max.y. A box
    // wholly off the image leaves an empty range, and the loops do nothing.
    const int top = std::max(0, static_cast<int>(std::floor(halfHeight - (box.max.y + margin) * unit)));
    const int bottom =
        std::min(sprite.height, static_cast<int>(std::ceil(halfHeight - (box.min.y - margin) * unit)));
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        // Pixel centres, y up.
        const Vec2 point{(static_cast<float>(x) + 0.5f - halfWidth) / unit,
                         (halfHeight - static_cast<float>(y) - 0.5f) / unit};
        Paint(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.width) +
                     static_cast<std::size_t>(x)],
              layer, SignedDistance(layer.shape, point), unit);
      }
    }
  }

  Image image(sprite.width, sprite.height);
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      const Pixel& pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.width) +
                                  static_cast<std::size_t>(x)];
      // Skipping empty pixels avoids dividing by zero alpha and leaves them as the image was
      // created.
      if (pixel.a <= 0.0f) continue;
      std::uint8_t* out = image.At(x, y);
      out[0] = ToByte(pixel.r / pixel.a);
      out[1] = ToByte(pixel.g / pixel.a);
      out[2] = ToByte(pixel.b / pixel.a);
      out[3] = ToByte(pixel.a);
    }
  }
  return image;
}

}  // namespace engine
