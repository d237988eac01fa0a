/*
 * Reads the shape catalogue from JSON, checks it, and can build a ShapesDBSO from it.
 * LoadShapeContent passes each entry to ReadShape, which reads the squares, prices and look and
 * leaves the module to ReadModule; there the registered module kind reads its own fields. Deck and
 * unlock sizes are checked last because they depend on the number of shapes. Ids that point to
 * other content are only noted in the optional ContentReferences, not looked up here.
 * LoadShapeCatalogue does the same reading and then hands the result to the builder.
 */
#include "game/content/ShapeContent.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"
#include "game/content/WeaponContent.h"
#include "game/core/ContentFields.h"
#include "game/core/DerivativeValueReader.h"
#include "game/ship/modules/ModuleKindRegistry.h"

namespace Kelvora::Content {
namespace {

using Drovane::ShapeDefinition;
using Drovane::Gameplay::ModuleFieldReference;
using Drovane::Gameplay::ModuleKind;
using Drovane::Gameplay::ModuleKindRegistry;
using Drovane::Gameplay::ModuleReferenceKind;
using engine::JsonNode;
using Square = std::pair<int, int>;

constexpr std::size_t kMaxSquares = 4;

int ReadIntWithin(const JsonNode& node, std::string_view key, int minimum, int maximum) {
  const int value = ReadIntAtLeast(node, key, minimum);
  if (value > maximum) node[key].Fail("must be at most " + std::to_string(maximum));
  return value;
}

// Tells whether the squares form one piece, by spreading out from the first square to those at
// distance 1, which share an edge. For [0,0], [0,1], [1,1] the first reaches the second, which
// then reaches the third. For [0,0], [1,1] the distance is 2, so the second is never reached and
// the answer is false. The list must not be empty, because the first square is marked without a
// check.
bool Connected(const std::vector<Square>& squares) {
  std::vector<bool> reached(squares.size(), false);
  // Holds indices of squares that are reached but whose neighbours have not been looked at. A
  // square is marked as soon as it is added, so it enters once at most and the loop ends.
  std::vector<std::size_t> open{0};
  reached[0] = true;
  while (!open.empty()) {
    const Square at = squares[open.back()];
    open.pop_back();
    for (std::size_t i = 0; i < squares.size(); ++i) {
      const int distance = std::abs(squares[i].first - at.first) + std::abs(squares[i].second - at.second);
      if (!reached[i] && distance == 1) {
        reached[i] = true;
        open.push_back(i);
      }
    }
  }
  return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

std::vector<Square> ReadSquares(const JsonNode& node) {
  const std::vector<JsonNode> items = node.Items();
  // Refusing an empty list here also meets the precondition of Connected.
  if (items.empty() || items.size() > kMaxSquares) {
    node.Fail("expected 1 to " + std::to_string(kMaxSquares) + " squares, found " +
              std::to_string(items.size()));
  }
  std::vector<Square> squares;
  for (const JsonNode& item : items) {
    const std::vector<JsonNode> pair = item.Items();
    if (pair.size() != 2) item.Fail("expected [row, column]");
    const Square square{pair[0].AsInt(), pair[1].AsInt()};
    // Bounded first, so that the distances between squares below cannot overflow.
    for (const JsonNode& coordinate : pair) {
      const int value = coordinate.AsInt();
      if (value < -kMaxSquareOffset || value > kMaxSquareOffset)
        coordinate.Fail("must lie between -" + std::to_string(kMaxSquareOffset) + " and " +
                        std::to_string(kMaxSquareOffset));
    }
    // Connected would not catch a repeat: in [0,0], [0,1], [0,0] both copies touch the middle
    // square, so the piece would pass as three squares while covering two.
    if (std::find(squares.begin(), squares.end(), square) != squares.end()) {
      item.Fail("square [" + std::to_string(square.first) + ", " + std::to_string(square.second) +
                "] is listed twice");
    }
    squares.push_back(square);
  }
  // Runs once all squares are in, since their order in the file is free: a square may be listed
  // before the neighbour that joins it to the rest.
  if (!Connected(squares)) node.Fail("the squares must form one piece, joined edge to edge");
  return squares;
}

// "expected Healing, Shield or Warden"
std::string KindList(const std::vector<std::string>& names) {
  if (names.empty()) return "no module kind is registered";
  std::string list = "expected ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The separator goes in front of each name but the first, and the last one gets " or ". Two
    // names therefore read "Healing or Shield" with no comma, and a single name stands alone.
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += names[i];
  }
  return list;
}

// A use of the id that the kind's field `reference` holds.
void UseReference(ContentReferences& references, const JsonNode& module,
                  const ModuleFieldReference& reference) {
  const JsonNode field = module[reference.Field];
  // There is no default case, so a new reference kind needs its own case here; without one its ids
  // would go unnoted.
  switch (reference.Kind) {
    case ModuleReferenceKind::Missile:
      UseCarrier(references, Drovane::CarrierKind::Missile, field);
      return;
    case ModuleReferenceKind::Drone:
      references.Use(ContentKind::Drone, field);
      return;
  }
}

// The "kind" names a registered module kind, which reads its own fields. The cooldown is every
// kind's and the active window every timed kind's: both are checked here, at every merge level,
// so that no kind can reach a cycle or a window shorter than a second.
Drovane::ModuleDefinition ReadModule(const JsonNode& node, int maxLevel, ContentReferences* references) {
  ExpectObject(node);
  const JsonNode kindField = node["kind"];
  const std::string name = kindField.AsString();
  const ModuleKindRegistry& kinds = ModuleKindRegistry::Instance();
  const ModuleKind* kind = kinds.Find(name);
  if (kind == nullptr)
    kindField.Fail("unknown module kind \"" + name + "\" (" + KindList(kinds.Names()) + ")");
  // The allowed fields depend on the kind, so the kind has to be found before unknown fields can
  // be refused. An activeDuration on a kind that is not timed counts as unknown, unless the kind
  // lists it among its own fields.
  std::vector<std::string_view> known{"kind", "cooldown"};
  if (kind->Timed) known.emplace_back("activeDuration");
  known.insert(known.end(), kind->Fields.begin(), kind->Fields.end());
  RejectUnknownFields(node, known);
  Drovane::ModuleDefinition module;
  // The kind reads its own values only after the field names have been checked, so a misspelt
  // field is reported as unknown before the kind looks for the right one.
  module.values = kind->Read(node, maxLevel);
  module.cooldown = ReadSeconds(node["cooldown"], maxLevel);
  if (kind->Timed) module.activeDuration = ReadSeconds(node["activeDuration"], maxLevel);
  // Noted last, so a module whose values fail to read leaves no references behind. Callers that
  // pass null get the same module and skip the noting.
  if (references != nullptr) {
    for (const ModuleFieldReference& reference : kind->References) UseReference(*references, node, reference);
  }
  return module;
}

ShapeDefinition ReadShape(const JsonNode& item, const SpriteNames& sprites, int maxLevel,
                          ContentReferences* references) {
  RejectUnknownFields(item, {"id", "name", "description", "shortDescription", "squares", "weight",
                             "sellPrice", "mergePrice", "colour", "glyph", "module"});
  ShapeDefinition shape;
  shape.ShapeID = ReadIntAtLeast(item, "id", 0);
  shape.DisplayName = ReadNonEmptyString(item, "name");
  shape.DisplayDescription = item.GetString("description");
  shape.DisplayDesc_Short = item.GetString("shortDescription");
  shape.squares = ReadSquares(item["squares"]);
  // The minimum of 1 means that each shape in the catalogue has at least one copy in the draw
  // pile.
  shape.spawnWeight = ReadIntWithin(item, "weight", 1, kMaxSpawnWeight);
  shape.SellPrice = ReadPrice(item["sellPrice"]);
  shape.MergePrice = ReadPrice(item["mergePrice"]);
  shape.colour = ReadColour(item["colour"]);
  const JsonNode glyph = item["glyph"];
  shape.glyph = glyph.AsString();
  // Checked while the node is at hand, so that a wrong sprite name is reported with its place in
  // the file.
  if (!sprites.contains(shape.glyph)) glyph.Fail("no sprite is called \"" + shape.glyph + "\"");
  shape.module = ReadModule(item["module"], maxLevel, references);
  return shape;
}

// Returns one count per meta level in file order, so the length of the list sets the number of
// levels: [2, 4, 10, 20] gives four. Each count is checked by itself; they need not rise from one
// level to the next.
std::vector<int> ReadCardCounts(const JsonNode& node) {
  const std::vector<JsonNode> items = node.Items();
  if (items.empty()) node.Fail("expected at least one meta level");
  if (items.size() > kMaxMetaLevel) {
    node.Fail("expected at most " + std::to_string(kMaxMetaLevel) + " meta levels, found " +
              std::to_string(items.size()));
  }
  std::vector<int> counts;
  for (const JsonNode& item : items) {
    const int count = item.AsInt();
    if (count < 1) item.Fail("must be at least 1");
    if (count > kMaxUpgradeCards) item.Fail("must be at most " + std::to_string(kMaxUpgradeCards));
    counts.push_back(count);
  }
  return counts;
}

}  // namespace

ShapeCatalogueContent LoadShapeContent(const std::filesystem::path& file, const SpriteNames& sprites,
                                       int maxLevel, ContentReferences* references) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  RejectUnknownFields(root, {"DeckSize", "DefaultUnlockedCount", "CardsRequiredForUpgrade", "shapes"});

  ShapeCatalogueContent content;
  const JsonNode list = root["shapes"];
  const std::vector<JsonNode> items = list.Items();
  if (items.empty()) list.Fail("expected at least one shape");
  if (items.size() > kMaxShapes) {
    list.Fail("expected at most " + std::to_string(kMaxShapes) + " shapes, found " +
              std::to_string(items.size()));
  }
  // Maps each id to the path of the shape that first used it, so that a duplicate fault can name
  // both places.
  std::map<int, std::string> idsSeen;
  for (const JsonNode& item : items) {
    ShapeDefinition shape = ReadShape(item, sprites, maxLevel, references);
    // emplace leaves an existing entry as it is, so on a duplicate `at` still points to the
    // earlier shape. The id must be used before the shape is moved into the list below.
    if (const auto [at, fresh] = idsSeen.emplace(shape.ShapeID, item.path()); !fresh) {
      item["id"].Fail("duplicate shape id " + std::to_string(shape.ShapeID) + " (also at " + at->second +
                      ")");
    }
    content.shapes.push_back(std::move(shape));
  }
  // The cast cannot lose anything, as the list holds at most kMaxShapes entries.
  const int count = static_cast<int>(content.shapes.size());

  Drovane::ShapeCatalogueSettings& settings = content.settings;
  const JsonNode deck = root["DeckSize"];
  settings.DeckSize = deck.AsInt();
  // -1 is the only value below 1 that passes. It also gets through the two later deck checks,
  // which only look for a deck that is too large.
  if (settings.DeckSize != -1 && settings.DeckSize < 1)
    deck.Fail("must be -1 (no separate deck) or at least 1");
  if (settings.DeckSize > count) {
    deck.Fail("a deck of " + std::to_string(settings.DeckSize) + " needs as many shapes, found " +
              std::to_string(count));
  }
  const JsonNode unlocked = root["DefaultUnlockedCount"];
  settings.DefaultUnlockedCount = unlocked.AsInt();
  if (settings.DefaultUnlockedCount < 1) unlocked.Fail("must be at least 1");
  // With 14 shapes, a deck of 5 and 6 unlocked pass all the checks. Raising the deck to 7 still
  // fits the 14 shapes but fails the check below, since only 6 are unlocked.
  if (settings.DefaultUnlockedCount > count) {
    unlocked.Fail("cannot unlock " + std::to_string(settings.DefaultUnlockedCount) + " of " +
                  std::to_string(count) + " shapes");
  }
  // The starting deck is the front of the list, so it must be unlocked from the start.
  if (settings.DeckSize > settings.DefaultUnlockedCount) {
    deck.Fail("the starting deck must be unlocked: at most DefaultUnlockedCount (" +
              std::to_string(settings.DefaultUnlockedCount) + ")");
  }
  settings.CardsRequiredForUpgrade = ReadCardCounts(root["CardsRequiredForUpgrade"]);
  return content;
}

std::shared_ptr<Drovane::ShapesDBSO> LoadShapeCatalogue(const std::filesystem::path& file,
                                                        const SpriteNames& sprites, int maxLevel,
                                                        const Drovane::ShapeBuilder& builder,
                                                        ContentReferences* references) {
  // A fault throws from here, before a catalogue is made or the builder is passed on. The content
  // is local, so its parts can be moved into the catalogue instead of copied.
  ShapeCatalogueContent content = LoadShapeContent(file, sprites, maxLevel, references);
  return std::make_shared<Drovane::ShapesDBSO>(std::move(content.settings), std::move(content.shapes),
                                               builder);
}

}  // namespace Kelvora::Content
