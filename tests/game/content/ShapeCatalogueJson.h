#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

// Entries of content/shapes.json for tests that write a catalogue of their own.
namespace kelvora_test {

inline nlohmann::json Curve(float base, float diff, const char* type = "Linear") {
  return {{"BaseValue", base}, {"CommonDiff", diff}, {"calcType", type}};
}

// A shape entry with every field but its squares and its module set to plain valid values.
inline nlohmann::json ShapeEntry(int id, nlohmann::json squares, nlohmann::json module, int weight = 1) {
  return {{"id", id},
          {"name", "Shape " + std::to_string(id)},
          {"description", "Long text."},
          {"shortDescription", "Short."},
          {"squares", std::move(squares)},
          {"weight", weight},
          {"sellPrice", Curve(1, 1)},
          {"mergePrice", Curve(2, 2)},
          {"colour", "#3FC46B"},
          {"glyph", "glyph_heal"},
          {"module", std::move(module)}};
}

}  // namespace kelvora_test
