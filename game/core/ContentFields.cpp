/*
 * Reads and checks single JSON fields for the content loaders. The keyed readers look the field
 * up, convert it, test it and report through the field's own node, so the error carries that
 * field's path and not its parent's. They rely on Fail to throw: if it returned, the refused value
 * would go on to the caller.
 */
#include "game/core/ContentFields.h"

#include <algorithm>

#include <fmt/format.h>

namespace Kelvora {

using engine::JsonNode;

void ExpectObject(const JsonNode& node) {
  if (!node.raw().is_object()) node.Fail(std::string("expected an object, found ") + node.raw().type_name());
}

// Stops at the first unknown field. Absent fields are not noticed here, but when a loader reads
// them.
void RejectUnknownFields(const JsonNode& node, const std::vector<std::string_view>& known) {
  ExpectObject(node);
  for (const auto& [key, value] : node.raw().items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      // The root's path is already "/", so the plain join would give "//Foo" for an unknown field
      // Foo.
      throw engine::ContentError(node.file(), node.path() == "/" ? "/" + key : node.path() + "/" + key,
                                 "unknown field");
    }
  }
}

std::string ReadNonEmptyString(const JsonNode& node, std::string_view key) {
  const JsonNode field = node[key];
  std::string text = field.AsString();
  if (text.empty()) field.Fail("must not be empty");
  return text;
}

float ReadNumber(const JsonNode& node, std::string_view key, float min, float max) {
  const JsonNode field = node[key];
  const float value = field.AsFloat();
  // Negated so that NaN, which fails both comparisons, is refused.
  if (!(value >= min && value <= max))
    field.Fail(fmt::format("must lie between {} and {}, found {}", min, max, value));
  return value;
}

float ReadPositive(const JsonNode& node, std::string_view key, float max) {
  const JsonNode field = node[key];
  const float value = field.AsFloat();
  // Zero fails and `max` itself passes; NaN is refused as in ReadNumber.
  if (!(value > 0.0f && value <= max))
    field.Fail(fmt::format("must lie above 0 and at most {}, found {}", max, value));
  return value;
}

int ReadInt(const JsonNode& node, std::string_view key, int min, int max) {
  const JsonNode field = node[key];
  const int value = field.AsInt();
  if (value < min || value > max)
    field.Fail(fmt::format("must lie between {} and {}, found {}", min, max, value));
  return value;
}

int ReadIntAtLeast(const JsonNode& node, std::string_view key, int minimum) {
  const JsonNode field = node[key];
  const int value = field.AsInt();
  if (value < minimum) field.Fail("must be at least " + std::to_string(minimum));
  return value;
}

engine::Vec2 ReadPoint(const JsonNode& node) {
  const std::vector<JsonNode> xy = node.Items();
  // Must precede the indexing below. The coordinates get no range check, which is left to the
  // caller.
  if (xy.size() != 2) node.Fail(fmt::format("expected [x, y], found {} numbers", xy.size()));
  return {xy[0].AsFloat(), xy[1].AsFloat()};
}

}  // namespace Kelvora
