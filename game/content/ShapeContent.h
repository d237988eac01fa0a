#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/build/ShapeDefinition.h"
#include "game/build/ShapesDBSO.h"

namespace Kelvora::Content {

using SpriteNames = std::set<std::string, std::less<>>;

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
// Every module kind is read, also those the game cannot build yet (see LoadShapeCatalogue).
// `sprites` are the atlas' sprite names, which the glyphs must be among. Faults (a missing or
// unknown field, a duplicate id, squares that are not a connected piece of 1 to 4, sizes beyond
// the number of shapes, a cycle shorter than a second at level 1, ...) throw ContentError.
ShapeCatalogueContent LoadShapeContent(const std::filesystem::path& file, const SpriteNames& sprites);

// Reads the file as LoadShapeContent does and makes the catalogue with `builder`. A shape whose
// module kind has no module in the game yet (Unit, Barrage, Laser) is refused here, naming the
// shape's kind field, since its template could not be built.
std::shared_ptr<Drovane::ShapesDBSO> LoadShapeCatalogue(const std::filesystem::path& file,
                                                        const SpriteNames& sprites,
                                                        const Drovane::ShapeBuilder& builder);

}  // namespace Kelvora::Content
