#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/storage/JsonReader.h"

namespace Kelvora {

// The field checks every content reader shares, whatever layer it lives in. A fault throws
// engine::ContentError naming the file and the JSON path of the field.

// "expected an object, found <type>" unless `node` is an object.
void ExpectObject(const engine::JsonNode& node);

// `node` is an object holding none but the `known` fields: misspelt or misplaced fields would
// otherwise pass unseen.
void RejectUnknownFields(const engine::JsonNode& node, const std::vector<std::string_view>& known);

std::string ReadNonEmptyString(const engine::JsonNode& node, std::string_view key);

// Within [min, max].
float ReadNumber(const engine::JsonNode& node, std::string_view key, float min, float max);

// Above 0 and at most `max`.
float ReadPositive(const engine::JsonNode& node, std::string_view key, float max);

// A whole number within [min, max].
int ReadInt(const engine::JsonNode& node, std::string_view key, int min, int max);

// A whole number of at least `minimum`.
int ReadIntAtLeast(const engine::JsonNode& node, std::string_view key, int minimum);

// [x, y].
engine::Vec2 ReadPoint(const engine::JsonNode& node);

}  // namespace Kelvora
