#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/save/UserDataBlob.h"

namespace Kelvora::Drovane {

// What the deck's rules read of the shape catalogue: its module ids in catalogue order, the
// deck's size (-1: no separate deck), how many modules from the front a new player has
// unlocked, and the upgrade cards needed per meta level (its length is the highest meta level).
struct DeckCatalogue {
  std::vector<std::int32_t> ModuleIds;
  int DeckSize = 5;
  int DefaultUnlockedCount = 0;
  std::vector<int> CardsRequiredForUpgrade;

  int MaxMetaLevel() const { return static_cast<int>(CardsRequiredForUpgrade.size()); }
  bool Has(std::int32_t id) const;
};

// One shown slot of the deck: its position in the record's deck and the module there.
struct DeckSlot {
  std::size_t Position = 0;
  std::int32_t ModuleId = 0;
};

enum class UpgradeResult { Upgraded, NotEnoughCards, AtMaxLevel, UnknownModule };

// The deck and the module upgrades of the player record, on plain data: seeding, the deck swap,
// what the deck shows and the upgrade paid with cards.
class ModuleDeck {
 public:
  // Brings the record up to the catalogue: a new player's deck (the first DeckSize ids) and
  // default unlocks; a card count and a meta level of 0 for every catalogue id without one, so
  // ids added to the catalogue later get theirs too; stored meta levels outside 0..max clamped
  // with an error. A deck of the wrong length is reported and left as it is. True when the
  // record changed.
  static bool Seed(SaveSystem::UserDataBlob& record, const DeckCatalogue& catalogue);

  // The deck's slots to show: at most DeckSize of the record's deck, skipping (with an error)
  // ids the catalogue does not have. A short deck shows only the slots it has.
  static std::vector<DeckSlot> ShownSlots(const SaveSystem::UserDataBlob& record,
                                          const DeckCatalogue& catalogue);

  // Puts `moduleId` at deck position `position`, the tapped slot's own. False when there is no
  // such position or the module is unknown.
  static bool Swap(SaveSystem::UserDataBlob& record, const DeckCatalogue& catalogue, std::size_t position,
                   std::int32_t moduleId);

  static bool IsUnlocked(const SaveSystem::UserDataBlob& record, std::int32_t moduleId);
  static bool IsInDeck(const SaveSystem::UserDataBlob& record, std::int32_t moduleId);
  // The stored meta level, clamped into 0..max.
  static int MetaLevel(const SaveSystem::UserDataBlob& record, const DeckCatalogue& catalogue,
                       std::int32_t moduleId);
  static std::int32_t Cards(const SaveSystem::UserDataBlob& record, std::int32_t moduleId);
  // Cards the next meta level costs; none at the highest level.
  static std::optional<int> CardsForNextLevel(const SaveSystem::UserDataBlob& record,
                                              const DeckCatalogue& catalogue, std::int32_t moduleId);
  // Enough cards for the next level; never at the highest level.
  static bool CanUpgrade(const SaveSystem::UserDataBlob& record, const DeckCatalogue& catalogue,
                         std::int32_t moduleId);
  // Any unlocked module can be upgraded: the deck page's marker.
  static bool AnyUpgradable(const SaveSystem::UserDataBlob& record, const DeckCatalogue& catalogue);

  // Raises the module's meta level by one, paid with the cards of its level only. On success
  // raises EVENT_MODULE_UPGRADED with `displayName` and the new level.
  static UpgradeResult TryUpgrade(SaveSystem::UserDataBlob& record, const DeckCatalogue& catalogue,
                                  std::int32_t moduleId, const std::string& displayName);
};

}  // namespace Kelvora::Drovane
