/*
 * Exercises a registry that collects the ids content files define and the ids they use, and
 * compares the two only when asked. A use arrives either as a JSON node, which knows its own file
 * and path, or as a plain id with both spelled out. Faults returns the unmatched uses as a list,
 * while Check throws them together as ReferenceErrors. An id of the wrong JSON type is not kept
 * for later but thrown straight from Use.
 */
#include "game/content/ContentReferences.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"

namespace {

using engine::ContentError;
using engine::JsonNode;
using Kelvora::Content::ContentKind;
using Kelvora::Content::ContentReferences;
using Kelvora::Content::ReferenceErrors;

// A later file that refers to shapes, sprites and layers, as a reward table or a drone catalogue
// would.
const nlohmann::json kUses = nlohmann::json::parse(R"({
  "rewards": [{"shape": 2}, {"shape": 99}],
  "icons": ["coin", "dice"],
  "layers": ["Drone", "Drones"]
})");

TEST(ContentReferences, EachUseOfAnUndefinedIdIsAFaultAtItsPlaceInOrder) {
  ContentReferences references;
  references.Define(ContentKind::Shape, 2);
  references.Define(ContentKind::Sprite, "coin");
  references.Define(ContentKind::Layer, "Drone");
  // An id of one kind does not define another kind's.
  references.Define(ContentKind::Sprite, "Drones");
  // The file name given here travels with each child node, and the path grows with each step down,
  // so the second reward's id is reported at /rewards/1/shape.
  const JsonNode root(kUses, "rewards.json");
  for (const JsonNode& reward : root["rewards"].Items()) references.Use(ContentKind::Shape, reward["shape"]);
  for (const JsonNode& icon : root["icons"].Items()) references.Use(ContentKind::Sprite, icon);
  for (const JsonNode& layer : root["layers"].Items()) references.Use(ContentKind::Layer, layer);
  references.Use(ContentKind::Sprite, "ring", "shapes.json", "/shapes/4/glyph");

  struct Expected {
    const char* file;
    const char* path;
    const char* problem;
  };
  const Expected expected[] = {
      {"rewards.json", "/rewards/1/shape", "no shape has the id 99"},
      {"rewards.json", "/icons/1", "no sprite is called \"dice\""},
      {"rewards.json", "/layers/1", "no layer is called \"Drones\""},
      {"shapes.json", "/shapes/4/glyph", "no sprite is called \"ring\""},
  };
  const std::vector<ContentError> faults = references.Faults();
  // Fatal on purpose: the loop indexes expected by the position of each fault, so a longer list
  // would read past the array.
  ASSERT_EQ(faults.size(), std::size(expected));
  for (std::size_t i = 0; i < faults.size(); ++i) {
    EXPECT_EQ(faults[i].file(), expected[i].file);
    EXPECT_EQ(faults[i].path(), expected[i].path);
    EXPECT_EQ(faults[i].problem(), expected[i].problem);
  }
  EXPECT_THROW(references.Check(), ReferenceErrors);

  // Defined late, the ids are found: the check runs once everything is in.
  references.Define(ContentKind::Shape, 99);
  references.Define(ContentKind::Sprite, "dice");
  references.Define(ContentKind::Layer, "Drones");
  references.Define(ContentKind::Sprite, "ring");
  // The uses are not repeated: the four recorded above are matched again, now against the larger
  // set of definitions.
  EXPECT_TRUE(references.Faults().empty());
  EXPECT_NO_THROW(references.Check());
}

TEST(ContentReferences, AnIdOfTheWrongTypeIsRefusedAtOnce) {
  const nlohmann::json json = nlohmann::json::parse(R"({"shape": "two", "icon": 3})");
  const JsonNode root(json, "rewards.json");
  ContentReferences references;
  try {
    references.Use(ContentKind::Shape, root["shape"]);
    // Not fatal, so the sprite case below still runs if this one fails.
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.path(), "/shape");
    EXPECT_TRUE(error.problem().starts_with("expected a whole number")) << error.what();
  }
  EXPECT_THROW(references.Use(ContentKind::Sprite, root["icon"]), ContentError);
  // A refused use leaves no entry behind, so it is not reported a second time here.
  EXPECT_TRUE(references.Faults().empty());
}

TEST(ContentReferences, OneFaultReadsLikeAnyOtherContentFault) {
  ContentReferences references;
  references.Use(ContentKind::Sprite, "gem", "currencies.json", "/currencies/2/icon");
  try {
    references.Check();
    FAIL() << "accepted";
  } catch (const ReferenceErrors& errors) {
    // A single fault reads as file, path and problem, with no line that counts the references in
    // front.
    EXPECT_STREQ(errors.what(), "currencies.json: /currencies/2/icon: no sprite is called \"gem\"");
    ASSERT_EQ(errors.faults().size(), 1u);
  }
}

}  // namespace
