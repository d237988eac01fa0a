#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Color.h"
#include "game/core/DerivativeValue.h"
#include "game/ship/modules/ModuleValues.h"

namespace Kelvora::Drovane {

// The module a shape carries.
struct ModuleDefinition {
  DerivativeValue cooldown;  // cycle length by level, rounded
  // Length of the active window by level, rounded; a timed kind's only.
  std::optional<DerivativeValue> activeDuration;
  // The kind's own values, which also name the kind (see ModuleKindRegistry); null for none.
  std::shared_ptr<const Gameplay::ModuleValues> values;
};

// One shape type of the catalogue: its polyomino, its module and its prices. The shape id is also
// the id of its module everywhere else (deck, upgrades, rewards, records).
struct ShapeDefinition {
  int ShapeID = 0;
  std::string DisplayName;
  std::string DisplayDescription;
  std::string DisplayDesc_Short;
  // The squares as (row, column) offsets, row 0 at the top; the first square is the one whose
  // cell gives a placed shape its coordinates.
  std::vector<std::pair<int, int>> squares;
  // How many times the type stands in the hand's draw pile.
  int spawnWeight = 1;
  DerivativeValue SellPrice;   // by level, rounded
  DerivativeValue MergePrice;  // by the target's level, rounded
  // The module's colour and its glyph (a sprite of the atlas).
  engine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
  std::string glyph;
  ModuleDefinition module;
};

}  // namespace Kelvora::Drovane
