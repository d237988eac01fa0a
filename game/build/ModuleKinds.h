#pragma once

#include <iterator>
#include <string_view>
#include <variant>

#include "game/build/ShapeDefinition.h"

namespace Kelvora::Drovane {

// The module kinds as they are named in content/shapes.json, in the order of ModuleValues.
inline constexpr std::string_view kModuleKindNames[] = {"Unit",   "Barrage",      "Laser", "Healing",
                                                        "Shield", "StatModifier", "Warden"};
static_assert(std::size(kModuleKindNames) == std::variant_size_v<ModuleValues>);

inline std::string_view ModuleKindName(const ModuleValues& values) {
  return kModuleKindNames[values.index()];
}

// Whether the game has a module component for the kind yet. The unit, barrage and laser kinds
// are read from the catalogue file but cannot go on a shape until their modules exist.
inline bool IsModuleKindBuildable(const ModuleValues& values) {
  return std::holds_alternative<HealingModuleValues>(values) ||
         std::holds_alternative<ShieldModuleValues>(values) ||
         std::holds_alternative<StatModifierModuleValues>(values) ||
         std::holds_alternative<WardenModuleValues>(values);
}

}  // namespace Kelvora::Drovane
