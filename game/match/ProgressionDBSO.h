#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Drovane {

// A mothership's health stage starts at 0 and goes up by one with each destruction, to this.
inline constexpr int kMaxHealthStage = 2;

// The opponent's level as the player sees it (counted from 1, like the player's own): the
// player's stored level moved by the modifier, 1 when that falls below 0; held at the top of the
// int range.
int ShownOpponentLevel(int playerXPLevel, int levelModifier);
// The opponent's tier with the level modifier its modules and drones get: "EASY +0", "HARD +2",
// "EASY -1".
std::string OpponentTierLabel(ProgressionTier tier, int levelModifier);

// A tier with its range of level modifiers; declared for authoring, read by nothing.
struct ProgressionData {
  ProgressionTier Tier = ProgressionTier::EASY;
  std::pair<int, int> LevelModifier{0, 0};
};

// How the match scales from round to round, and how hard the opponent of each battle is
// (content/progression.json).
class ProgressionDBSO {
 public:
  // A mothership's maximum health is multiplied by this, read at its health stage (1 or 2),
  // at the start of every battle that follows its destruction.
  DerivativeValue RoundHpMultiplier{1.0f, 0.0f, CalcType::Linear};
  // The range of level modifiers of each real tier: lowest and highest, both included.
  std::map<ProgressionTier, std::pair<int, int>> ProgressionDatas;
  // The tier of each battle, repeating; `Random` stands for any of the three real tiers.
  std::vector<ProgressionTier> ProgressionPattern;

  // The level modifier of battle `playerXPLevel` (the battles started so far; any int, a
  // negative one counts back from the pattern's end), drawn from the tier's range on the shared
  // random source, with the tier through `tier`, which is never `Random`. A pattern or range
  // the loader would have refused gives `EASY` and 0 with an error.
  int GetMetaLevelModifier(int playerXPLevel, ProgressionTier& tier) const;
};

}  // namespace Kelvora::Drovane
