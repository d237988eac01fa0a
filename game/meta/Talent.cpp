#include "game/meta/Talent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/SafeNumbers.h"

namespace Kelvora::Drovane {
namespace {

constexpr std::array<std::pair<TalentType, std::string_view>, 3> kNames{{
    {TalentType::MOTHERSHIP_HP, "MOTHERSHIP_HP"},
    {TalentType::DRONE_DAMAGE, "DRONE_DAMAGE"},
    {TalentType::DRONE_HP, "DRONE_HP"},
}};

}  // namespace

std::string_view TalentTypeName(TalentType type) {
  for (const auto& [member, name] : kNames) {
    if (member == type) return name;
  }
  return {};
}

std::optional<TalentType> TalentTypeFromName(std::string_view name) {
  for (const auto& [member, memberName] : kNames) {
    if (memberName == name) return member;
  }
  return std::nullopt;
}

// Levels come from the save and may be any 32-bit number; prices may round beyond 32 bits.
float Talent::GetValue(std::int32_t lvl) const {
  if (lvl == -1) lvl = Level;
  return Value.GetValueByLevel(engine::SaturatingSub(lvl, 1), false);
}

// A price beyond the integer range (a steep curve at a high level) saturates, and so does one
// whose curve overflowed: falling back to the curve's base would make it suddenly cheap. A
// curve that falls below zero costs nothing rather than paying the buyer.
std::int32_t Talent::GetCost(std::int32_t lvl) const {
  if (lvl == -1) lvl = Level;
  const float price = std::nearbyint(Cost.GetUnboundedValueByLevel(engine::SaturatingSub(lvl, 1)));
  return std::max(engine::SaturatingCast<std::int32_t>(price), 0);
}

}  // namespace Kelvora::Drovane
