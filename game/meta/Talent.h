#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Drovane {

// The member name of a talent type ("MOTHERSHIP_HP"); empty for a value that is none of them.
std::string_view TalentTypeName(TalentType type);
// The talent type named by its member name; nothing for an unknown name.
std::optional<TalentType> TalentTypeFromName(std::string_view name);

// One authored entry of the talent catalogue: a permanent upgrade bought with gems.
struct Talent {
  std::string DisplayName;
  std::string DisplayDescription;
  // The name of a sprite in the sprite atlas.
  std::string DisplayIcon;
  TalentType Type = TalentType::MOTHERSHIP_HP;
  // The talent card shows the value multiplied by 100.
  bool isValuePercentage = false;
  // The effect at talent level L is this curve at L - 1.
  DerivativeValue Value;
  // The gem price of going from level L to L + 1 is this curve at L - 1, rounded.
  DerivativeValue Cost;
  // The current level, set from the player record at start-up.
  std::int32_t Level = 1;

  // The effect at `lvl`, not rounded; -1 means the current level.
  float GetValue(std::int32_t lvl = -1) const;
  // The gem price of the next level from `lvl`; -1 means the current level.
  std::int32_t GetCost(std::int32_t lvl = -1) const;
};

}  // namespace Kelvora::Drovane
