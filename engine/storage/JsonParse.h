#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of objects and arrays accepted in any JSON file read; the shipped files nest
// seven levels at most, the save and settings two.
inline constexpr int kMaxJsonDepth = 64;

// JSON text that cannot be used: malformed, a number out of range, or nested too deeply.
class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses `text` into any nlohmann JSON type, refusing nesting beyond `maxDepth` as the parser
// meets it. The parser itself does not recurse, but writing a value out, copying or comparing it
// does: a bounded value is safe for all of them. Throws JsonParseError.
template <class Json>
Json ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth) {
  using Event = typename Json::parse_event_t;
  const auto bound = [maxDepth](int depth, Event event, Json&) {
    // `depth` counts the containers around the one that starts.
    if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
      throw JsonParseError("nested deeper than " + std::to_string(maxDepth) + " levels");
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), bound);
  } catch (const typename Json::exception& error) {
    throw JsonParseError(error.what());
  }
}

}  // namespace engine
