#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/render/Color.h"
#include "game/core/DerivativeValue.h"
#include "game/ship/modules/StatType.h"

namespace Kelvora::Drovane {

// The values of each module kind, as authored in the shape catalogue. Curves indexed by the
// in-match level or by the permanent meta level, as each kind's module reads them.
struct UnitModuleValues {
  DerivativeValue MaxPopLimit;  // by level, rounded
  int droneId = -1;             // the drone type it produces
};
struct BarrageModuleValues {
  int BarrageCount = 1;
  DerivativeValue damage;  // by meta level
};
struct LaserModuleValues {
  DerivativeValue activeDuration;  // by level, rounded
  DerivativeValue damagePerTick;   // by meta level
  float range = 1.0f;              // radius of the detector, world units
};
struct HealingModuleValues {
  DerivativeValue healingAmount;  // by meta level
};
struct ShieldModuleValues {
  DerivativeValue shieldValue;       // by level; its base is replaced by BaseValue_Shield
  DerivativeValue BaseValue_Shield;  // by meta level
};
struct StatModifierModuleValues {
  Gameplay::StatType Type = Gameplay::StatType::DamageMultiplier;
  DerivativeValue StatValue;  // by level; its base is replaced by BaseValue
  DerivativeValue BaseValue;  // by meta level
};
struct WardenModuleValues {
  DerivativeValue productionMultiplier;  // by level
};

using ModuleValues =
    std::variant<UnitModuleValues, BarrageModuleValues, LaserModuleValues, HealingModuleValues,
                 ShieldModuleValues, StatModifierModuleValues, WardenModuleValues>;

// The module a shape carries.
struct ModuleDefinition {
  DerivativeValue cooldown;  // cycle length by level, rounded
  ModuleValues values;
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
