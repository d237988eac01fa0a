#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/build/ShapeDefinition.h"
#include "game/build/ShapesDBSO.h"
#include "game/content/ContentReferences.h"

namespace Kelvora::Content {

using SpriteNames = std::set<std::string, std::less<>>;

// Upper bounds, far above the shipped catalogue's values (given in brackets).
// Shapes in the catalogue (14).
inline constexpr std::size_t kMaxShapes = 256;
// Copies of a shape in the draw pile (1 to 3).
inline constexpr int kMaxSpawnWeight = 100;
// A square's row or column, either way from 0 (0 to 3).
inline constexpr int kMaxSquareOffset = 100;
// A module's cycle or active time in seconds (1 to 8): kMaxCycleSeconds, where curves are read
// (game/core/DerivativeValueReader.h).
// Meta levels, one count of upgrade cards each (4), and the count itself (2 to 20).
inline constexpr std::size_t kMaxMetaLevel = 100;
inline constexpr int kMaxUpgradeCards = 1000000;

// content/shapes.json as read, before any template is made.
struct ShapeCatalogueContent {
  Drovane::ShapeCatalogueSettings settings;
  std::vector<Drovane::ShapeDefinition> shapes;
};

// {"DeckSize": 5, "DefaultUnlockedCount": 6, "CardsRequiredForUpgrade": [2, 4, 10, 20],
//  "shapes": [{"id": 1, "name": "...", "description": "...", "shortDescription": "...",
//    "squares": [[0, 0], [0, 1]], "weight": 2,
//    "sellPrice": {"BaseValue": 1, "CommonDiff": 1, "calcType": "Linear"}, "mergePrice": {...},
//    "colour": "#3FC46B", "glyph": "glyph_heal",
//    "module": {"kind": "Healing", "cooldown": {...}, "healingAmount": {...}}}, ...]}
// "kind" names a kind of the ModuleKindRegistry, and the kind reads and checks its own fields.
// `sprites` are the atlas' sprite names, which the glyphs must be among; `maxLevel` is the highest
// merge level (MaxShapeMergeLevel), up to which the level curves are checked. Faults (a missing or
// unknown field, a duplicate id, squares that are not a connected piece of 1 to 4, sizes beyond
// the number of shapes, a cycle shorter than a second at some level, an unregistered module kind,
// a value above its bound, ...) throw ContentError. The fields of a kind that name other content
// by id (a barrage's missile) are noted in `references`, when given, for the check after loading.
ShapeCatalogueContent LoadShapeContent(const std::filesystem::path& file, const SpriteNames& sprites,
                                       int maxLevel, ContentReferences* references = nullptr);

// Reads the file as LoadShapeContent does and makes the catalogue with `builder`.
std::shared_ptr<Drovane::ShapesDBSO> LoadShapeCatalogue(const std::filesystem::path& file,
                                                        const SpriteNames& sprites, int maxLevel,
                                                        const Drovane::ShapeBuilder& builder,
                                                        ContentReferences* references = nullptr);

}  // namespace Kelvora::Content
