/*
 * Applies the rules for a player's deck, unlocks and module levels to a save record and a
 * catalogue passed in by the caller. Seed fills in what a record lacks and clamps its levels; the
 * queries read the record without changing it, while Swap and TryUpgrade write to it. Upgrades
 * build on the queries: MetaLevel gives the level, CardsForNextLevel its price, and CanUpgrade and
 * TryUpgrade compare that with Cards. Nothing here saves the record, so that is left to the caller
 * after a change.
 */
#include "game/meta/ModuleDeck.h"

#include <algorithm>
#include <any>

#include "engine/core/Log.h"
#include "game/core/EventController.h"
#include "game/meta/ModuleUpgradeData.h"

namespace Kelvora::Drovane {
namespace {

using SaveSystem::UserDataBlob;

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::int32_t Entry(const std::map<std::int32_t, std::int32_t>& map, std::int32_t id) {
  const auto found = map.find(id);
  return found != map.end() ? found->second : 0;
}

}  // namespace

bool DeckCatalogue::Has(std::int32_t id) const {
  return Contains(ModuleIds, id);
}

bool ModuleDeck::Seed(UserDataBlob& record, const DeckCatalogue& catalogue) {
  bool changed = false;
  // A DeckSize of -1 turns the deck off: nothing is seeded or checked, and ShownSlots returns no
  // slots.
  if (catalogue.DeckSize != -1) {
    if (record.PlayerDeck.empty()) {
      const std::size_t count =
          std::min(catalogue.ModuleIds.size(), static_cast<std::size_t>(std::max(catalogue.DeckSize, 0)));
      record.PlayerDeck.assign(catalogue.ModuleIds.begin(),
                               catalogue.ModuleIds.begin() + static_cast<std::ptrdiff_t>(count));
      changed = true;
    } else if (record.PlayerDeck.size() != static_cast<std::size_t>(std::max(catalogue.DeckSize, 0))) {
      engine::Log::Error("Starting Deck Size doesnt match");
    }
  }
  for (const std::int32_t id : catalogue.ModuleIds) {
    // emplace leaves an existing entry alone and reports true only when it inserted, so earned
    // cards and levels survive and changed stays accurate.
    changed |= record.ModuleUpgradeCards.emplace(id, 0).second;
    changed |= record.ModuleMetaLevel.emplace(id, 0).second;
  }
  for (auto& [id, level] : record.ModuleMetaLevel) {
    const std::int32_t clamped = std::clamp(level, 0, catalogue.MaxMetaLevel());
    if (clamped != level) {
      engine::Log::Error("Meta level {} of module {} is outside 0..{}; it is read as {}", level, id,
                         catalogue.MaxMetaLevel(), clamped);
      level = clamped;
      changed = true;
    }
  }
  // Only an empty list is seeded, so a later change to DefaultUnlockedCount does not reach a
  // player who already has unlocks.
  if (record.UnlockedModules.empty()) {
    const std::size_t count = std::min(catalogue.ModuleIds.size(),
                                       static_cast<std::size_t>(std::max(catalogue.DefaultUnlockedCount, 0)));
    for (std::size_t i = 0; i < count; ++i) {
      const std::int32_t id = catalogue.ModuleIds[i];
      // A repeated id still uses up one of the counted places: ids 3, 3, 5 with a count of 2
      // unlock only module 3.
      if (Contains(record.UnlockedModules, id)) {
        engine::Log::Error("Shape with ID already exists in unlocks : {}", id);
        continue;
      }
      record.UnlockedModules.push_back(id);
      changed = true;
    }
  }
  return changed;
}

std::vector<DeckSlot> ModuleDeck::ShownSlots(const UserDataBlob& record, const DeckCatalogue& catalogue) {
  std::vector<DeckSlot> slots;
  if (catalogue.DeckSize == -1) return slots;
  const std::size_t shown = std::min(record.PlayerDeck.size(), static_cast<std::size_t>(catalogue.DeckSize));
  for (std::size_t i = 0; i < shown; ++i) {
    const std::int32_t id = record.PlayerDeck[i];
    if (!catalogue.Has(id)) {
      engine::Log::Error("The deck names module {}, which the catalogue does not have", id);
      continue;
    }
    // The slot keeps its deck position, so a skipped id leaves a gap: with a DeckSize of 3, a deck
    // of 4, 99, 7 where 99 is unknown gives positions 0 and 2.
    slots.push_back({i, id});
  }
  return slots;
}

bool ModuleDeck::Swap(UserDataBlob& record, const DeckCatalogue& catalogue, std::size_t position,
                      std::int32_t moduleId) {
  if (position >= record.PlayerDeck.size() || !catalogue.Has(moduleId)) return false;
  record.PlayerDeck[position] = moduleId;
  return true;
}

bool ModuleDeck::IsUnlocked(const UserDataBlob& record, std::int32_t moduleId) {
  return Contains(record.UnlockedModules, moduleId);
}

bool ModuleDeck::IsInDeck(const UserDataBlob& record, std::int32_t moduleId) {
  return Contains(record.PlayerDeck, moduleId);
}

int ModuleDeck::MetaLevel(const UserDataBlob& record, const DeckCatalogue& catalogue, std::int32_t moduleId) {
  return std::clamp(Entry(record.ModuleMetaLevel, moduleId), 0, catalogue.MaxMetaLevel());
}

std::int32_t ModuleDeck::Cards(const UserDataBlob& record, std::int32_t moduleId) {
  return std::max(Entry(record.ModuleUpgradeCards, moduleId), 0);
}

std::optional<int> ModuleDeck::CardsForNextLevel(const UserDataBlob& record, const DeckCatalogue& catalogue,
                                                 std::int32_t moduleId) {
  const int level = MetaLevel(record, catalogue, moduleId);
  if (level >= catalogue.MaxMetaLevel()) return std::nullopt;
  // Indexed by the current level: at level 2, entry 2 is the price of reaching level 3.
  return catalogue.CardsRequiredForUpgrade[static_cast<std::size_t>(level)];
}

bool ModuleDeck::CanUpgrade(const UserDataBlob& record, const DeckCatalogue& catalogue,
                            std::int32_t moduleId) {
  const std::optional<int> need = CardsForNextLevel(record, catalogue, moduleId);
  return need.has_value() && Cards(record, moduleId) >= *need;
}

bool ModuleDeck::AnyUpgradable(const UserDataBlob& record, const DeckCatalogue& catalogue) {
  return std::any_of(catalogue.ModuleIds.begin(), catalogue.ModuleIds.end(), [&](std::int32_t id) {
    return IsUnlocked(record, id) && CanUpgrade(record, catalogue, id);
  });
}

UpgradeResult ModuleDeck::TryUpgrade(UserDataBlob& record, const DeckCatalogue& catalogue,
                                     std::int32_t moduleId, const std::string& displayName) {
  if (!catalogue.Has(moduleId)) return UpgradeResult::UnknownModule;
  const std::optional<int> need = CardsForNextLevel(record, catalogue, moduleId);
  if (!need) return UpgradeResult::AtMaxLevel;
  const std::int32_t have = Cards(record, moduleId);
  if (have < *need) return UpgradeResult::NotEnoughCards;
  // All checks have passed before the first write, so a refusal leaves the record as it was. With
  // 12 cards at level 2 and a price of 10, the module ends at level 3 with 2 cards.
  const int level = MetaLevel(record, catalogue, moduleId) + 1;
  record.ModuleMetaLevel[moduleId] = level;
  record.ModuleUpgradeCards[moduleId] = have - *need;
  // Raised after both writes, so a listener that reads the record sees the new level and card
  // count.
  EventController::TriggerEvent(EventID::EVENT_MODULE_UPGRADED,
                                std::any(Gameplay::ModuleUpgradeData{displayName, level}));
  return UpgradeResult::Upgraded;
}

}  // namespace Kelvora::Drovane
