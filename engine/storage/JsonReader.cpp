/*
 * Loads a JSON file and reads it through JsonNode, which pairs a value with its file name and JSON
 * pointer path. Stepping into a member or element extends the path, and the readers check the type
 * before converting, so a mismatch becomes a ContentError that says where it happened.
 */
#include "engine/storage/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/SafeNumbers.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonParse.h"

namespace engine {
namespace {

// JSON pointer escaping of one member name.
std::string EscapeKey(std::string_view key) {
  // Works one character at a time, so the '~' of an escape is not escaped again: "a/b~c" becomes
  // "a~1b~0c".
  std::string escaped;
  for (char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// The base class is initialised first, so the message is built before the strings are moved from.
// An empty path, meaning the whole document, is shown as "/".
ContentError::ContentError(std::string file, std::string path, std::string problem)
    : std::runtime_error(file + ": " + (path.empty() ? std::string("/") : path) + ": " + problem),
      file_(std::move(file)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

nlohmann::json LoadJsonFile(const std::filesystem::path& file) {
  const FileReadResult read = ReadRegularFile(file, kMaxContentFileBytes);
  // Tested first, because a missing file also makes the result false but carries no error text.
  if (read.missing) throw ContentError(file.string(), "", "file not found");
  if (!read) throw ContentError(file.string(), "", "file not readable: " + read.error);
  try {
    return ParseJson<nlohmann::json>(read.text);
  } catch (const JsonParseError& e) {
    throw ContentError(file.string(), "", std::string("not valid JSON (") + e.what() + ")");
  }
}

// Only the address of the value is kept: the document must outlive the node and stay unmodified
// while it is used.
JsonNode::JsonNode(const nlohmann::json& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

void JsonNode::Fail(const std::string& problem) const {
  throw ContentError(file_, path(), problem);
}

void JsonNode::Expect(bool ok, const char* what) const {
  if (!ok) Fail(std::string("expected ") + what + ", found " + value_->type_name());
}

// Gives false on a non-object instead of throwing. A member set to null still counts as present.
bool JsonNode::Has(std::string_view key) const {
  return value_->is_object() && value_->contains(key);
}

JsonNode JsonNode::operator[](std::string_view key) const {
  Expect(value_->is_object(), "an object");
  auto it = value_->find(key);
  // Built before the lookup is judged, so a missing "b" under "/a" is reported at "/a/b" rather
  // than at its parent.
  const std::string childPath = path_ + "/" + EscapeKey(key);
  if (it == value_->end()) throw ContentError(file_, childPath, "missing field");
  return JsonNode(*it, file_, childPath);
}

std::vector<JsonNode> JsonNode::Items() const {
  Expect(value_->is_array(), "an array");
  std::vector<JsonNode> items;
  for (std::size_t i = 0; i < value_->size(); ++i) {
    items.emplace_back((*value_)[i], file_, path_ + "/" + std::to_string(i));
  }
  return items;
}

bool JsonNode::AsBool() const {
  Expect(value_->is_boolean(), "true or false");
  return value_->get<bool>();
}

int JsonNode::AsInt() const {
  // Goes by how the number was parsed: 3 passes, while 3.0 is stored as floating point and is
  // refused.
  Expect(value_->is_number_integer(), "a whole number");
  // Numbers above INT64_MAX are stored unsigned; read as signed they would wrap (2^64 - 1 to -1).
  const std::optional<int> value = value_->is_number_unsigned()
                                       ? CheckedCast<int>(value_->get<std::uint64_t>())
                                       : CheckedCast<int>(value_->get<std::int64_t>());
  if (!value) Fail("number out of range (" + value_->dump() + ")");
  return *value;
}

float JsonNode::AsFloat() const {
  Expect(value_->is_number(), "a number");
  // Read as a double so the range can be tested before narrowing; 1e39 fits a double but exceeds
  // the largest float, about 3.4e38.
  const double value = value_->get<double>();
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
    Fail("number out of range");
  return static_cast<float>(value);
}

std::string JsonNode::AsString() const {
  Expect(value_->is_string(), "a string");
  return value_->get<std::string>();
}

std::vector<std::string> JsonNode::AsStringList() const {
  std::vector<std::string> strings;
  // Items rejects a non-array, and a wrong element fails under its own index, such as "/names/1".
  for (const JsonNode& item : Items()) strings.push_back(item.AsString());
  return strings;
}

}  // namespace engine
