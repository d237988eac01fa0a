#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// Sprites are authored as layers of simple shapes, measured in sprite units: the origin is the
// sprite's centre, y points up, and 1 unit is half the sprite's shorter side (so a square
// sprite spans -1..1 both ways). Pictures that point, point along +x, an object's right axis.
enum class SpriteShapeType { Rect, Circle, Ring, Polygon, Segment, Wedge };

// One shape; each type reads only its own fields.
struct SpriteShape {
  SpriteShapeType type = SpriteShapeType::Rect;
  Vec2 center;
  Vec2 size{2.0f, 2.0f};      // rect: full width and height
  float radius = 1.0f;        // circle, ring (centre line), wedge (outer)
  float cornerRadius = 0.0f;  // rect ("radius" in the file)
  float rotation = 0.0f;      // rect, degrees counter-clockwise
  float thickness = 0.2f;     // ring
  Vec2 from;                  // segment (round caps)
  Vec2 to;                    // segment
  float width = 0.2f;         // segment
  float innerRadius = 0.0f;   // wedge: a ring segment when above 0
  float angle = 90.0f;        // wedge opening, degrees
  float direction = 0.0f;     // wedge axis, degrees from +x
  std::vector<Vec2> points;   // polygon, any winding, may be concave
};

enum class SpriteLayerOp {
  Add,  // painted over the layers below
  Cut   // erases what is below, leaving transparency
};

struct SpriteLayer {
  SpriteShape shape;
  SpriteLayerOp op = SpriteLayerOp::Add;
  Color color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  // Width of the soft edge in sprite units; 0 gives a one-pixel anti-aliased edge.
  float feather = 0.0f;
  // An inner rim `bevel` units wide whose brightness falls to `bevelShade` at the edge.
  float bevel = 0.0f;
  float bevelShade = 1.0f;
};

struct SpriteDefinition {
  std::string name;
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100.0f;
  std::vector<SpriteLayer> layers;
};

// Largest side a sprite may have; it must fit one atlas page with its padding.
inline constexpr int kMaxSpriteSide = 1020;
// The largest coordinate or length in sprite units (the shipped ones stay within 2): anything
// further lies far outside the picture, and the painter turns these into pixel indices.
inline constexpr float kMaxSpriteUnits = 100.0f;
// Pixels per world unit (32 to 256 shipped, and 1 for the bar).
inline constexpr float kMinPixelsPerUnit = 0.01f;
inline constexpr float kMaxPixelsPerUnit = 100000.0f;

// Reads a sprite file: {"pixelsPerUnit": optional default, "sprites": [...]}. Each sprite has a
// "name", a "size" (pixels, a number or [width, height]), an optional "pixelsPerUnit" and a
// "kind": "square", "bar", "rounded_cell", "circle", "ring", "triangle" and "cone" are one
// shape whose fields sit on the sprite itself; "composite" lists "layers", each naming its
// "shape" (rect, circle, ring, polygon, segment, wedge). Faults throw ContentError with the file
// and the JSON path; unknown fields are faults too, so a misspelt one does not pass unseen.
std::vector<SpriteDefinition> LoadSpriteDefinitions(const std::filesystem::path& file);

}  // namespace engine
