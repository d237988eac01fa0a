#include "game/meta/TalentsDB.h"

#include <any>
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "game/core/EventController.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/TalentUpgradeData.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {
namespace {

// Makes room for `count` entries. Missing levels start at 1; missing values are placeholders
// that the caller overwrites from the level.
void CoverEntries(SaveSystem::UserDataBlob& record, std::size_t count) {
  if (record.TalentLevels.size() < count) record.TalentLevels.resize(count, 1);
  if (record.TalentValues.size() < count) record.TalentValues.resize(count, 0.0f);
}

}  // namespace

void TalentsDB::Init() {
  SaveSystem::UserDataBlob& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  if (record.TalentLevels.empty()) {
    record.TalentLevels.assign(Talents.size(), 1);
    record.TalentValues.assign(Talents.size(), 0.0f);
  }
  // A record from before a talent was added to the catalogue has shorter lists: the new talent
  // starts at level 1 like it would for a new player. Entries past the catalogue are left
  // alone.
  CoverEntries(record, Talents.size());
  for (std::size_t i = 0; i < Talents.size(); ++i) {
    Talent& talent = *Talents[i];
    talent.Level = record.TalentLevels[i];
    record.TalentValues[i] = talent.GetValue(talent.Level);
  }
}

Talent* TalentsDB::GetTalentByType(TalentType type) const {
  for (const std::shared_ptr<Talent>& talent : Talents) {
    if (talent && talent->Type == type) return talent.get();
  }
  return nullptr;
}

bool TalentsDB::Contains(const Talent& talent) const {
  for (const std::shared_ptr<Talent>& entry : Talents) {
    if (entry.get() == &talent) return true;
  }
  return false;
}

CallbackMessage TalentsDB::TryUpgradeTalent(Talent& talent) {
  if (!Contains(talent)) return {false, "Unlisted Talent " + talent.DisplayName};

  Pelliq::CurrencyManager* currencies = Pelliq::CurrencyManager::Instance();
  if (currencies == nullptr) {
    engine::Log::Error("TalentsDB: no currency registry to pay for {}", talent.DisplayName);
    return {false, "No currency registry"};
  }
  const std::int32_t cost = talent.GetCost(talent.Level);
  if (!currencies->CheckHasCoinForSink(cost, CurrencyType::CURRENCY_GEMS)) {
    return {false, "Not enough currency !"};
  }
  currencies->UpdateCurrencyCount(CurrencyType::CURRENCY_GEMS, -static_cast<std::int64_t>(cost));

  talent.Level = engine::SaturatingAdd(talent.Level, 1);
  SaveSystem::UserDataBlob& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  const auto index = static_cast<std::size_t>(talent.Type);
  CoverEntries(record, index + 1);
  record.TalentLevels[index] = talent.Level;
  record.TalentValues[index] = talent.GetValue(talent.Level);
  return {true, "Talent Successfully upgraded"};
}

void TalentsDB::AnnounceUpgrade(const Talent& talent) {
  EventController::TriggerEvent(EventID::EVENT_TALENT_UPGRADED,
                                TalentUpgradeData{std::string(TalentTypeName(talent.Type)), talent.Level});
}

}  // namespace Kelvora::Drovane
