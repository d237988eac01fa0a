#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/SharedTypes.h"
#include "game/meta/Talent.h"

namespace Kelvora::Drovane {

// The outcome of an attempted purchase, with the text to show for it.
struct CallbackMessage {
  bool HasSucceeded = false;
  std::string Message;
};

// The talent catalogue (content/talents.json), reached through the configuration registry.
// Holds one talent per type in type order: the entry at position i has Type i, because start-up
// matches the player record's entries to talents by position while purchases write them back by
// type.
class TalentsDB {
 public:
  std::vector<std::shared_ptr<Talent>> Talents;

  // Sets every talent's level from the player record and recomputes the record's values from
  // those levels. Runs in the registry's loading step, before the menu panels are made.
  void Init();

  // The first talent of that type in list order, or nullptr.
  Talent* GetTalentByType(TalentType type) const;

  // Buys the talent's next level with gems: the level goes up by one in the talent and in the
  // player record, and the record's value follows it. A failure changes nothing.
  CallbackMessage TryUpgradeTalent(Talent& talent);

  // Raises EVENT_TALENT_UPGRADED for `talent` at its current level; the talent panel calls it
  // after a successful purchase.
  static void AnnounceUpgrade(const Talent& talent);

 private:
  bool Contains(const Talent& talent) const;
};

}  // namespace Kelvora::Drovane
