/*
 * Checks that ParseJson limits how deeply containers may nest and reports its refusals as
 * JsonParseError. Accepted text must give the same value as the library's own parser, and refused
 * text must give a message with the expected beginning.
 */
#include "engine/storage/JsonParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/HostileFiles.h"

namespace {

std::string NestedArrays(int depth) {
  // Depth 3 gives "[[[]]]": the innermost array is empty but still counts as a level.
  return std::string(depth, '[') + std::string(depth, ']');
}

std::string NestedObjects(int depth) {
  std::string text;
  // Depth 2 gives {"a":{"a":1}}; the number inside adds no level.
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text += std::string(depth, '}');
  return text;
}

TEST(ParseJson, AcceptsNestingUpToTheBoundAndRefusesDeeperOrBadText) {
  const int bound = engine::kMaxJsonDepth;
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty when accepted
  };
  // The 64 is written out here, so this text has to change together with kMaxJsonDepth.
  const std::string tooDeep = "nested deeper than 64 levels";
  const std::vector<Case> cases{
      {"arrays at the bound", NestedArrays(bound), ""},
      {"objects at the bound", NestedObjects(bound), ""},
      {"mixed at the bound", "{\"a\":" + NestedArrays(bound - 1) + "}", ""},
      {"arrays one deeper", NestedArrays(bound + 1), tooDeep},
      {"objects one deeper", NestedObjects(bound + 1), tooDeep},
      {"a record nested 100000 deep", kelvora_test::DeeplyNestedRecord(), tooDeep},
      {"unclosed arrays", std::string(100000, '['), tooDeep},
      {"cut short", "{\"a\":", "[json.exception.parse_error"},
      {"two values", "{} {}", "[json.exception.parse_error"},
      {"a number beyond a double", "[1e999]", "[json.exception.out_of_range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const nlohmann::json parsed = engine::ParseJson<nlohmann::json>(c.text);
      // Getting here means nothing was thrown, so a case that expects an error fails on this line.
      EXPECT_EQ(c.error, "") << "accepted";
      EXPECT_EQ(parsed, nlohmann::json::parse(c.text));
    } catch (const engine::JsonParseError& error) {
      EXPECT_NE(c.error, "") << error.what();
      EXPECT_TRUE(std::string(error.what()).starts_with(c.error)) << error.what();
    }
  }
}

TEST(ParseJson, TakesAnotherBoundAndAnyJsonType) {
  // "[[1]]" has two levels, so a bound of 2 accepts it and a bound of 1 refuses it.
  EXPECT_EQ(engine::ParseJson<nlohmann::ordered_json>("[[1]]", 2), nlohmann::ordered_json::parse("[[1]]"));
  EXPECT_THROW(engine::ParseJson<nlohmann::ordered_json>("[[1]]", 1), engine::JsonParseError);
  EXPECT_EQ(engine::ParseJson<nlohmann::json>("7", 0), 7) << "a value that is no container has no depth";
  EXPECT_THROW(engine::ParseJson<nlohmann::json>("[]", 0), engine::JsonParseError);
}

}  // namespace
