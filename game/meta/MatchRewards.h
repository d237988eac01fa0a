#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "game/meta/ChestRewardConfig.h"
#include "game/meta/RewardsDB.h"
#include "game/save/UserDataBlob.h"

namespace Kelvora::Drovane {

// What the rewards read of the shape catalogue: its module ids in catalogue order and the
// highest meta level a module reaches. A new player's unlocks are the boot's seeding
// (ModuleDeck::Seed), already in the record.
struct RewardCatalogue {
  std::vector<std::int32_t> ModuleIds;
  int MaxMetaLevel = 0;
};

// One stretch of the experience bar, at `Level`: from `From` to `To` (0..1). `LevelsUp` when it
// fills the bar and the level after it is Level + 1.
struct XPStep {
  int Level = 0;
  float From = 0.0f;
  float To = 0.0f;
  bool LevelsUp = false;
};

// One card of the opened chests: a new module with its cards, or cards for a module.
struct ChestCardGrant {
  bool IsModuleUnlock = false;
  std::int32_t ModuleId = 0;
  std::int32_t Count = 0;
};

// The whole outcome of a game over, as it was written into the record.
struct MatchOutcome {
  bool Won = false;
  std::int32_t Gems = 0;
  std::int32_t XPGain = 0;
  int StartLevel = 0;
  int FinalLevel = 0;
  std::vector<XPStep> Steps;
  std::vector<ChestRewardConfig> RewardsGranted;
  // In the order they are revealed: chest by chest, its unlock first, then its picks.
  std::vector<ChestCardGrant> Cards;

  int LevelsGained() const { return FinalLevel - StartLevel; }
};

// The rewards of a match's end, decided and written at once: the gems and experience drawn, the
// levels that experience buys, the chest of every completed level with its random picks, all
// in the record before anything shows them, so a save at any later moment holds all or nothing.
class MatchRewards {
 public:
  // Experience needed at a level.
  using TargetCurve = std::function<int(int level)>;

  // Draws the outcome with `rng` and writes it into `record`: `CurrentXP`, `TargetXP`, `XPLevel`,
  // `UnlockedModules` and
  // `ModuleUpgradeCards`. The gems are only drawn: the caller grants them to its balances.
  static MatchOutcome Grant(const RewardsDB& rewards, bool won, SaveSystem::UserDataBlob& record,
                            const RewardCatalogue& catalogue, const TargetCurve& target, engine::Rng& rng);

  // Grant on the player record with the shared random source, then the gems to the currency
  // registry and one save of the record, which carries the balances of that moment.
  static MatchOutcome GrantAndSave(const RewardsDB& rewards, bool won, const RewardCatalogue& catalogue,
                                   const TargetCurve& target);

  // The bar's fill for `xp` of `target`: 0 when the target is not above 0.
  static float Fill(std::int32_t xp, std::int32_t target);
};

}  // namespace Kelvora::Drovane
