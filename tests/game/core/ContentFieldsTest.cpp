/*
 * Exercises the small readers that fetch a JSON field and check it in one step. A shared document
 * is read first with bounds that just admit its values and then with bounds that exclude them. A
 * refusal is an exception that carries the file, the path and the problem.
 */
#include "game/core/ContentFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"

namespace {

using engine::JsonNode;

const nlohmann::json kDoc = nlohmann::json::parse(R"({
  "name": "Skimmer", "empty": "", "low": 0, "high": 12.5, "count": 3, "point": [1.5, -2],
  "list": [1], "inner": {"a": 1, "b": 2}
})");

// Bounds are set equal to the values to prove that the ends count, such as 12.5 read with a limit
// of 12.5. The list given to RejectUnknownFields names what is allowed, not what is required: c
// may be missing.
TEST(ContentFields, ReadsFieldsWithinTheirBoundsTheEndsIncluded) {
  const JsonNode root(kDoc, "fields.json");
  EXPECT_EQ(Kelvora::ReadNonEmptyString(root, "name"), "Skimmer");
  EXPECT_EQ(Kelvora::ReadNumber(root, "low", 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Kelvora::ReadNumber(root, "high", 0.0f, 12.5f), 12.5f);
  EXPECT_EQ(Kelvora::ReadPositive(root, "high", 12.5f), 12.5f);
  EXPECT_EQ(Kelvora::ReadInt(root, "count", 3, 3), 3);
  EXPECT_EQ(Kelvora::ReadIntAtLeast(root, "count", 3), 3);
  const engine::Vec2 point = Kelvora::ReadPoint(root["point"]);
  EXPECT_EQ(point.x, 1.5f);
  EXPECT_EQ(point.y, -2.0f);
  EXPECT_NO_THROW(Kelvora::RejectUnknownFields(root["inner"], {"a", "b", "c"}));
}

TEST(ContentFields, RefusesNamingTheFileAndTheField) {
  const JsonNode root(kDoc, "fields.json");
  struct Case {
    std::function<void()> read;
    const char* path;
    const char* problem;
  };
  // The third row allows name alone. nlohmann::json keeps object keys sorted, so count is the
  // first key refused, ahead of empty and high. Its path is /count with one slash, although the
  // node's own path is given as "/".
  const Case cases[] = {
      {[&] { Kelvora::ExpectObject(root["list"]); }, "/list", "expected an object, found array"},
      {[&] { Kelvora::RejectUnknownFields(root["inner"], {"a"}); }, "/inner/b", "unknown field"},
      {[&] { Kelvora::RejectUnknownFields(JsonNode(kDoc, "fields.json", "/"), {"name"}); }, "/count",
       "unknown field"},
      {[&] { Kelvora::RejectUnknownFields(root["name"], {}); }, "/name", "expected an object, found string"},
      {[&] { Kelvora::ReadNonEmptyString(root, "empty"); }, "/empty", "must not be empty"},
      {[&] { Kelvora::ReadNumber(root, "high", 0.0f, 12.0f); }, "/high",
       "must lie between 0 and 12, found 12.5"},
      {[&] { Kelvora::ReadPositive(root, "low", 1.0f); }, "/low", "must lie above 0 and at most 1, found 0"},
      {[&] { Kelvora::ReadInt(root, "count", 4, 9); }, "/count", "must lie between 4 and 9, found 3"},
      {[&] { Kelvora::ReadInt(root, "count", 0, 2); }, "/count", "must lie between 0 and 2, found 3"},
      {[&] { Kelvora::ReadIntAtLeast(root, "count", 4); }, "/count", "must be at least 4"},
      {[&] { Kelvora::ReadPoint(root["list"]); }, "/list", "expected [x, y], found 1 numbers"},
      {[&] { Kelvora::ReadNumber(root, "absent", 0.0f, 1.0f); }, "/absent", "missing field"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.path);
    try {
      each.read();
      // Reached when the read did not throw; without it a reader that accepts bad input would pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.file(), "fields.json");
      EXPECT_EQ(error.path(), each.path);
      EXPECT_EQ(error.problem(), each.problem);
    }
  }
}

}  // namespace
