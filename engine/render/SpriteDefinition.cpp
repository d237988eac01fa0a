/*
 * Reads a JSON sprite file into a checked list of sprite definitions. Each sprite is either a
 * composite with a list of layers or a named kind, which becomes a single layer with preset
 * defaults. Both go through ReadLayer, which rejects unknown fields, reads the shape and then the
 * common layer fields. Shape lengths are in sprite units, where 1 is half the sprite's shorter
 * side. The code after a Fail call relies on it not returning.
 */
#include "engine/render/SpriteDefinition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <span>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"

namespace engine {
namespace {

using Keys = std::span<const std::string_view>;

// Field names accepted on a layer of whatever shape. ReadLayer joins these with the shape's own
// keys and the caller's extra keys, so a new field must be added to its list here as well as read
// below, or files using it are refused.
constexpr std::array<std::string_view, 5> kLayerKeys{"op", "color", "feather", "bevel", "bevelShade"};
constexpr std::array<std::string_view, 4> kSpriteKeys{"name", "size", "pixelsPerUnit", "kind"};
constexpr std::array<std::string_view, 1> kCompositeLayerKeys{"shape"};

constexpr std::array<std::string_view, 4> kRectKeys{"center", "size", "radius", "rotation"};
constexpr std::array<std::string_view, 2> kCircleKeys{"center", "radius"};
constexpr std::array<std::string_view, 3> kRingKeys{"center", "radius", "thickness"};
constexpr std::array<std::string_view, 1> kPolygonKeys{"points"};
constexpr std::array<std::string_view, 3> kSegmentKeys{"from", "to", "width"};
constexpr std::array<std::string_view, 5> kWedgeKeys{"center", "radius", "innerRadius", "angle", "direction"};

struct ShapeName {
  std::string_view name;
  SpriteShapeType type;
  Keys keys;
};

// Ties the shape name in a composite layer to its type and its allowed fields. A new shape needs a
// row here and a case in ReadShape.
constexpr std::array<ShapeName, 6> kShapes{{
    {"rect", SpriteShapeType::Rect, kRectKeys},
    {"circle", SpriteShapeType::Circle, kCircleKeys},
    {"ring", SpriteShapeType::Ring, kRingKeys},
    {"polygon", SpriteShapeType::Polygon, kPolygonKeys},
    {"segment", SpriteShapeType::Segment, kSegmentKeys},
    {"wedge", SpriteShapeType::Wedge, kWedgeKeys},
}};

Keys ShapeKeys(SpriteShapeType type) {
  for (const ShapeName& shape : kShapes) {
    if (shape.type == type) return shape.keys;
  }
  // Reached only for a type with no row in kShapes; its own fields would then all be rejected as
  // unknown.
  return {};
}

// The one-shape kinds and what they look like when the file gives nothing but a size.
struct Kind {
  std::string_view name;
  SpriteShapeType type;
  void (*defaults)(SpriteLayer&);
};

// Several kinds may share a shape: square, bar and rounded_cell are all rects and differ only in
// their defaults. The defaults run before the file is read, so fields in the file override them.
constexpr std::array<Kind, 7> kKinds{{
    {"square", SpriteShapeType::Rect, [](SpriteLayer&) {}},
    {"bar", SpriteShapeType::Rect, [](SpriteLayer&) {}},
    {"rounded_cell", SpriteShapeType::Rect,
     [](SpriteLayer& layer) {
       layer.shape.cornerRadius = 0.3f;
       layer.bevel = 0.16f;
       layer.bevelShade = 0.78f;
     }},
    {"circle", SpriteShapeType::Circle, [](SpriteLayer&) {}},
    {"ring", SpriteShapeType::Ring, [](SpriteLayer&) {}},
    {"triangle", SpriteShapeType::Polygon,
     [](SpriteLayer& layer) {
       // An equilateral triangle: three corners 120 degrees apart on a circle of radius 1, the
       // first on the positive x axis.
       layer.shape.points = {{1.0f, 0.0f}, {-0.5f, 0.866f}, {-0.5f, -0.866f}};
     }},
    {"cone", SpriteShapeType::Wedge, [](SpriteLayer&) {}},
}};

// A field passes if at least one of the allowed lists holds it. This catches misspelt names, which
// would otherwise silently leave a default in place.
void RejectUnknownKeys(const JsonNode& node, std::initializer_list<Keys> allowed) {
  for (const auto& item : node.raw().items()) {
    const bool known = std::any_of(allowed.begin(), allowed.end(), [&](Keys keys) {
      return std::find(keys.begin(), keys.end(), item.key()) != keys.end();
    });
    if (!known) node[item.key()].Fail("unknown field");
  }
}

float ReadCoordinate(const JsonNode& node) {
  const float value = node.AsFloat();
  if (std::abs(value) > kMaxSpriteUnits)
    node.Fail(fmt::format("must lie between {} and {}", -kMaxSpriteUnits, kMaxSpriteUnits));
  return value;
}

Vec2 ReadPoint(const JsonNode& node) {
  const std::vector<JsonNode> items = node.Items();
  if (items.size() != 2) node.Fail("expected a point [x, y]");
  return Vec2{ReadCoordinate(items[0]), ReadCoordinate(items[1])};
}

Vec2 ReadPointOr(const JsonNode& node, std::string_view key, Vec2 fallback) {
  return node.Has(key) ? ReadPoint(node[key]) : fallback;
}

// Both bounds are inclusive and apply to the value in the file; the fallback is returned as it is.
float ReadFloat(const JsonNode& node, std::string_view key, float fallback, float min, float max) {
  if (!node.Has(key)) return fallback;
  const JsonNode field = node[key];
  const float value = field.AsFloat();
  if (value < min || value > max) field.Fail(fmt::format("must lie between {} and {}", min, max));
  return value;
}

// Unlike ReadFloat, the lower bound is exclusive: 0 is refused, as a radius or width of 0 would
// leave no shape.
float ReadPositive(const JsonNode& node, std::string_view key, float fallback, float max = kMaxSpriteUnits) {
  if (!node.Has(key)) return fallback;
  const JsonNode field = node[key];
  const float value = field.AsFloat();
  if (value <= 0.0f) field.Fail("must be above 0");
  if (value > max) field.Fail(fmt::format("must be at most {}", max));
  return value;
}

// Angles in degrees: any number of turns, within reason.
constexpr float kMaxDegrees = 1e6f;

// A one-shape sprite keeps its fields on the sprite itself, where "size" is the sprite's pixel
// size: its rect always fills the sprite.
void ReadShape(const JsonNode& node, SpriteShape& shape, Vec2 box, bool onSprite) {
  switch (shape.type) {
    case SpriteShapeType::Rect:
      shape.center = ReadPointOr(node, "center", shape.center);
      // On a one-shape sprite "size" holds pixels, so reading it here as sprite units would be
      // wrong; the box, already converted, is used instead. In a composite layer a missing size
      // also means the whole box.
      shape.size = onSprite ? box : ReadPointOr(node, "size", box);
      if (shape.size.x <= 0.0f || shape.size.y <= 0.0f) node["size"].Fail("both sides must be above 0");
      shape.cornerRadius = ReadFloat(node, "radius", shape.cornerRadius, 0.0f, kMaxSpriteUnits);
      shape.rotation = ReadFloat(node, "rotation", 0.0f, -kMaxDegrees, kMaxDegrees);
      break;
    case SpriteShapeType::Circle:
      shape.center = ReadPointOr(node, "center", shape.center);
      shape.radius = ReadPositive(node, "radius", shape.radius);
      break;
    case SpriteShapeType::Ring:
      shape.center = ReadPointOr(node, "center", shape.center);
      // Thickness comes before radius because the default radius depends on it: a thickness of 0.2
      // gives 1 - 0.1 = 0.9, which puts the outer edge at 1.
      shape.thickness = ReadPositive(node, "thickness", shape.thickness);
      // By default the ring's outer edge touches the sprite's shorter sides.
      shape.radius = ReadPositive(node, "radius", 1.0f - shape.thickness * 0.5f);
      break;
    case SpriteShapeType::Polygon:
      // The triangle kind arrives with points, so "points" is optional there. A polygon layer in a
      // composite arrives with none and must give them.
      if (node.Has("points") || shape.points.empty()) {
        const JsonNode points = node["points"];
        // Points from the file replace the default corners and are not added to them.
        shape.points.clear();
        for (const JsonNode& point : points.Items()) shape.points.push_back(ReadPoint(point));
        if (shape.points.size() < 3) points.Fail("a polygon needs at least 3 points");
      }
      break;
    case SpriteShapeType::Segment:
      shape.from = ReadPoint(node["from"]);
      shape.to = ReadPoint(node["to"]);
      shape.width = ReadPositive(node, "width", shape.width);
      break;
    case SpriteShapeType::Wedge:
      shape.center = ReadPointOr(node, "center", shape.center);
      shape.radius = ReadPositive(node, "radius", shape.radius);
      // The upper limit is the radius read just above, so the inner radius cannot exceed the outer
      // one.
      shape.innerRadius = ReadFloat(node, "innerRadius", 0.0f, 0.0f, shape.radius);
      shape.angle = ReadFloat(node, "angle", shape.angle, 0.001f, 360.0f);
      shape.direction = ReadFloat(node, "direction", 0.0f, -kMaxDegrees, kMaxDegrees);
      break;
  }
}

// Reads the fields every layer has and the fields of its shape; `layer` carries the defaults.
SpriteLayer ReadLayer(const JsonNode& node, SpriteLayer layer, Vec2 box, Keys extraKeys, bool onSprite) {
  // Checked before any value is read, so an unknown field is reported ahead of a bad value in the
  // same layer.
  RejectUnknownKeys(node, {kLayerKeys, ShapeKeys(layer.shape.type), extraKeys});
  ReadShape(node, layer.shape, box, onSprite);
  if (node.Has("op")) {
    const JsonNode op = node["op"];
    const std::string value = op.AsString();
    if (value == "add") {
      layer.op = SpriteLayerOp::Add;
    } else if (value == "cut") {
      layer.op = SpriteLayerOp::Cut;
    } else {
      op.Fail("expected \"add\" or \"cut\"");
    }
  }
  if (node.Has("color")) {
    const JsonNode color = node["color"];
    const auto parsed = Color::ParseHex(color.AsString());
    if (!parsed) color.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    layer.color = *parsed;
  }
  layer.feather = ReadFloat(node, "feather", layer.feather, 0.0f, kMaxSpriteUnits);
  layer.bevel = ReadFloat(node, "bevel", layer.bevel, 0.0f, kMaxSpriteUnits);
  layer.bevelShade = ReadFloat(node, "bevelShade", layer.bevelShade, 0.0f, 1.0f);
  return layer;
}

float ReadPixelsPerUnit(const JsonNode& node, float fallback) {
  const float value = ReadPositive(node, "pixelsPerUnit", fallback, kMaxPixelsPerUnit);
  if (value < kMinPixelsPerUnit)
    node["pixelsPerUnit"].Fail(fmt::format("must be at least {}", kMinPixelsPerUnit));
  return value;
}

// A single number makes a square sprite, while a pair gives width and height. The limits keep both
// sides at 1 pixel or more, which ReadSprite needs when it divides by half the shorter side.
void ReadSize(const JsonNode& node, SpriteDefinition& sprite) {
  if (node.raw().is_array()) {
    const std::vector<JsonNode> sides = node.Items();
    if (sides.size() != 2) node.Fail("expected a size: a number or [width, height]");
    sprite.width = sides[0].AsInt();
    sprite.height = sides[1].AsInt();
  } else {
    sprite.width = sprite.height = node.AsInt();
  }
  if (sprite.width < 1 || sprite.height < 1 || sprite.width > kMaxSpriteSide ||
      sprite.height > kMaxSpriteSide) {
    node.Fail(fmt::format("each side must lie between 1 and {} pixels", kMaxSpriteSide));
  }
}

SpriteDefinition ReadSprite(const JsonNode& node, float defaultPixelsPerUnit) {
  SpriteDefinition sprite;
  const JsonNode name = node["name"];
  sprite.name = name.AsString();
  if (sprite.name.empty()) name.Fail("a sprite needs a name");
  ReadSize(node["size"], sprite);
  sprite.pixelsPerUnit = ReadPixelsPerUnit(node, defaultPixelsPerUnit);
  // Half the shorter side is one sprite unit, so a 200 x 100 sprite has a unit of 50 pixels and a
  // box of 4 x 2. ReadSize must have run by now.
  const float unit = static_cast<float>(std::min(sprite.width, sprite.height)) * 0.5f;
  const Vec2 box{static_cast<float>(sprite.width) / unit, static_cast<float>(sprite.height) / unit};

  const JsonNode kindNode = node["kind"];
  const std::string kind = kindNode.AsString();
  if (kind == "composite") {
    // The temporary array lives until the call ends, long enough for the span that points to it.
    // Shape and layer fields are refused at this level, since in a composite they belong on the
    // layers.
    RejectUnknownKeys(node, {kSpriteKeys, std::array<std::string_view, 1>{"layers"}});
    const JsonNode layers = node["layers"];
    for (const JsonNode& layerNode : layers.Items()) {
      const JsonNode shapeNode = layerNode["shape"];
      const std::string shapeName = shapeNode.AsString();
      const auto shape = std::find_if(kShapes.begin(), kShapes.end(),
                                      [&](const ShapeName& s) { return s.name == shapeName; });
      if (shape == kShapes.end()) {
        shapeNode.Fail("unknown shape (rect, circle, ring, polygon, segment or wedge)");
      }
      // Each layer starts from a fresh SpriteLayer, so nothing carries over from the layer before
      // it.
      SpriteLayer layer;
      layer.shape.type = shape->type;
      sprite.layers.push_back(ReadLayer(layerNode, layer, box, kCompositeLayerKeys, false));
    }
    if (sprite.layers.empty()) layers.Fail("a composite sprite needs at least one layer");
    return sprite;
  }

  const auto known =
      std::find_if(kKinds.begin(), kKinds.end(), [&](const Kind& k) { return k.name == kind; });
  if (known == kKinds.end()) {
    kindNode.Fail("unknown kind (square, bar, rounded_cell, circle, ring, triangle, cone or composite)");
  }
  SpriteLayer layer;
  layer.shape.type = known->type;
  // The order matters: the type picks the allowed fields and the case in ReadShape, the defaults
  // fill the layer, and ReadLayer then overrides them with what the file gives.
  known->defaults(layer);
  sprite.layers.push_back(ReadLayer(node, layer, box, kSpriteKeys, true));
  return sprite;
}

}  // namespace

// The file's own "pixelsPerUnit", or 100 without one, applies to each sprite that does not set its
// own. The list is returned only once every sprite has been read, in file order.
std::vector<SpriteDefinition> LoadSpriteDefinitions(const std::filesystem::path& file) {
  const nlohmann::json document = LoadJsonFile(file);
  const JsonNode root(document, file.string());
  RejectUnknownKeys(root, {std::array<std::string_view, 2>{"pixelsPerUnit", "sprites"}});
  const float defaultPixelsPerUnit = ReadPixelsPerUnit(root, 100.0f);

  std::vector<SpriteDefinition> sprites;
  std::set<std::string, std::less<>> names;
  for (const JsonNode& node : root["sprites"].Items()) {
    SpriteDefinition sprite = ReadSprite(node, defaultPixelsPerUnit);
    // The set takes its own copy of the name, so moving the sprite into the list afterwards does
    // not disturb the duplicate check.
    if (!names.insert(sprite.name).second) node["name"].Fail("another sprite has this name");
    sprites.push_back(std::move(sprite));
  }
  return sprites;
}

}  // namespace engine
