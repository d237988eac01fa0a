/*
 * Picks an opponent's tier and level modifier from a repeating pattern and formats both for
 * display.
 */
#include "game/match/ProgressionDBSO.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SafeNumbers.h"

namespace Kelvora::Drovane {

int ShownOpponentLevel(int playerXPLevel, int levelModifier) {
  // The clamp comes before the shift to counting from 1: level 3 with modifier -5 gives -2, then
  // 0, shown as 1.
  return engine::SaturatingAdd(std::max(engine::SaturatingAdd(playerXPLevel, levelModifier), 0), 1);
}

std::string OpponentTierLabel(ProgressionTier tier, int levelModifier) {
  return fmt::format("{} {:+d}", ProgressionTierName(tier), levelModifier);
}

int ProgressionDBSO::GetMetaLevelModifier(int playerXPLevel, ProgressionTier& tier) const {
  tier = ProgressionTier::EASY;
  if (ProgressionPattern.empty()) {
    engine::Log::Error("ProgressionDBSO: the pattern is empty; the opponent is EASY with modifier 0");
    return 0;
  }
  const auto length = static_cast<std::int64_t>(ProgressionPattern.size());
  // The second modulo keeps negative levels in range: with 5 entries, -1 gives -1, then 4, the
  // last entry.
  const std::int64_t index = ((playerXPLevel % length) + length) % length;
  tier = ProgressionPattern[static_cast<std::size_t>(index)];
  if (tier == ProgressionTier::Random)
    tier = static_cast<ProgressionTier>(engine::Random::Shared().Range(1, 4));
  // A top of INT32_MAX is refused because the draw below adds 1 to it, Range excluding its upper
  // bound; a range of -1 to 2 is drawn as Range(-1, 3).
  const auto range = ProgressionDatas.find(tier);
  if (range == ProgressionDatas.end() || range->second.first > range->second.second ||
      range->second.second == INT32_MAX) {
    engine::Log::Error("ProgressionDBSO: tier {} has no usable range; the opponent is EASY with modifier 0",
                       ProgressionTierName(tier));
    tier = ProgressionTier::EASY;
    return 0;
  }
  return engine::Random::Shared().Range(range->second.first, range->second.second + 1);
}

}  // namespace Kelvora::Drovane
