#include "game/meta/MatchRewards.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "game/core/SharedTypes.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {
namespace {

using SaveSystem::UserDataBlob;

// A target below 1 would let a level cost nothing, and the bar would fill forever.
int SafeTarget(const MatchRewards::TargetCurve& curve, int level) {
  const int target = curve ? curve(level) : 0;
  if (target >= 1) return target;
  engine::Log::Error("The experience target at level {} is {}; counted as 1", level, target);
  return 1;
}

// A draw from x inclusive to y exclusive; x when the range is empty.
std::int32_t DrawBelow(engine::Rng& rng, RewardRange range) {
  return rng.Range(range.x, range.y);
}

// A draw from x to y, both inclusive; x when the range is empty.
std::int32_t DrawThrough(engine::Rng& rng, RewardRange range) {
  if (range.y <= range.x) return range.x;
  if (range.y == std::numeric_limits<std::int32_t>::max()) return rng.Range(range.x, range.y);
  return rng.Range(range.x, range.y + 1);
}

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::int32_t MetaLevel(const UserDataBlob& record, std::int32_t id) {
  const auto entry = record.ModuleMetaLevel.find(id);
  return entry == record.ModuleMetaLevel.end() ? 0 : entry->second;
}

void AddCards(UserDataBlob& record, std::int32_t id, std::int32_t cards) {
  std::int32_t& held = record.ModuleUpgradeCards[id];
  held = engine::SaturatingAdd(held, cards);
}

// The first module of the catalogue not yet unlocked; none when the record unlocks as many
// modules as the catalogue has, or all of them.
const std::int32_t* NextToUnlock(const UserDataBlob& record, const RewardCatalogue& catalogue) {
  if (record.UnlockedModules.size() >= catalogue.ModuleIds.size()) return nullptr;
  for (const std::int32_t& id : catalogue.ModuleIds) {
    if (!Contains(record.UnlockedModules, id)) return &id;
  }
  return nullptr;
}

// A record from before any unlock holds none of the starting modules, which a new player has.
void ProgressXP(MatchOutcome& outcome, const RewardsDB& rewards, UserDataBlob& record,
                const MatchRewards::TargetCurve& curve) {
  std::int32_t running = std::max(record.CurrentXP, 0);
  std::int32_t add = outcome.XPGain;
  int level = std::max(record.XPLevel, 0);
  while (add > 0) {
    const int target = SafeTarget(curve, level);
    // A record's XP at or over its target (a curve made shorter since) fills the bar for free.
    const std::int32_t needed = std::max(target - running, 0);
    if (add < needed) {
      outcome.Steps.push_back(
          {level, MatchRewards::Fill(running, target), MatchRewards::Fill(running + add, target), false});
      running += add;
      record.CurrentXP = running;
      record.TargetXP = target;
      add = 0;
    } else {
      outcome.Steps.push_back({level, MatchRewards::Fill(running, target), 1.0f, true});
      running = 0;
      add -= needed;
      outcome.RewardsGranted.push_back(rewards.ChestForLevel(level));
      level = engine::SaturatingAdd(level, 1);
      if (add == 0) {
        record.CurrentXP = 0;
        record.TargetXP = SafeTarget(curve, level);
      }
    }
  }
  outcome.FinalLevel = level;
  if (outcome.XPGain > 0) record.XPLevel = level;
}

void RewardPlayer(MatchOutcome& outcome, const RewardsDB& rewards, UserDataBlob& record,
                  const RewardCatalogue& catalogue, engine::Rng& rng) {
  if (outcome.RewardsGranted.empty()) return;
  // Fixed before any chest opens: a module unlocked by this match gets no cards from it.
  std::vector<std::int32_t> eligible;
  for (const std::int32_t id : catalogue.ModuleIds) {
    if (MetaLevel(record, id) >= catalogue.MaxMetaLevel) continue;
    if (rewards.OnlyRewardCardUnlocked && !Contains(record.UnlockedModules, id)) continue;
    eligible.push_back(id);
  }
  std::vector<std::int32_t> rewarded;
  for (const ChestRewardConfig& chest : outcome.RewardsGranted) {
    if (chest.UnlocksNewModule) {
      if (const std::int32_t* next = NextToUnlock(record, catalogue)) {
        const std::int32_t id = *next;
        record.UnlockedModules.push_back(id);
        // Added to the cards it may hold from before it was unlocked, which are the player's.
        AddCards(record, id, chest.NewModuleUpgradeCards);
        rewarded.push_back(id);
        outcome.Cards.push_back({true, id, chest.NewModuleUpgradeCards});
      }
    }
    for (std::int32_t pick = 0; pick < chest.UpgradeCardsCount; ++pick) {
      std::vector<std::int32_t> open;
      for (const std::int32_t id : eligible) {
        if (!Contains(rewarded, id)) open.push_back(id);
      }
      if (open.empty()) {
        engine::Log::Error("Not Enough Unique shapes to reward");
        continue;
      }
      const std::int32_t id = open[static_cast<std::size_t>(rng.Range(0, static_cast<int>(open.size())))];
      const std::int32_t cards = DrawThrough(rng, chest.CardsPerModule);
      AddCards(record, id, cards);
      outcome.Cards.push_back({false, id, cards});
      rewarded.push_back(id);
    }
  }
}

}  // namespace

float MatchRewards::Fill(std::int32_t xp, std::int32_t target) {
  if (target <= 0) return 0.0f;
  return std::clamp(static_cast<float>(xp) / static_cast<float>(target), 0.0f, 1.0f);
}

MatchOutcome MatchRewards::Grant(const RewardsDB& rewards, bool won, UserDataBlob& record,
                                 const RewardCatalogue& catalogue, const TargetCurve& target,
                                 engine::Rng& rng) {
  MatchOutcome outcome;
  outcome.Won = won;
  const RewardConfig& config = rewards.ConfigFor(won);
  outcome.Gems = DrawBelow(rng, config.Gems);
  outcome.XPGain = DrawBelow(rng, config.XP);
  outcome.StartLevel = std::max(record.XPLevel, 0);
  outcome.FinalLevel = outcome.StartLevel;
  ProgressXP(outcome, rewards, record, target);
  RewardPlayer(outcome, rewards, record, catalogue, rng);
  return outcome;
}

MatchOutcome MatchRewards::GrantAndSave(const RewardsDB& rewards, bool won, const RewardCatalogue& catalogue,
                                        const TargetCurve& target) {
  Pelliq::GameDataManager& data = Pelliq::GameDataManager::GetInstance();
  MatchOutcome outcome = Grant(rewards, won, data.PlayerData(), catalogue, target, engine::Random::Shared());
  if (Pelliq::CurrencyManager* currencies = Pelliq::CurrencyManager::Instance()) {
    currencies->UpdateCurrencyCount(CurrencyType::CURRENCY_GEMS, outcome.Gems);
  } else {
    engine::Log::Error("MatchRewards: no currency registry; the match's {} gems are not granted",
                       outcome.Gems);
  }
  data.SaveData();
  return outcome;
}

}  // namespace Kelvora::Drovane
