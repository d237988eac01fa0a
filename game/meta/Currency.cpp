/*
 * Keeps a currency's in-memory balance, copies it to and from the player record, and maps currency
 * types to their names. Both record methods go through RecordIndex, which turns the enum value
 * into a position in the Currencies list, so the enum's numbers are part of the save layout. Both
 * balance setters end in RaiseUpdated, after the new value is stored.
 */
#include "game/meta/Currency.h"

#include <any>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "game/core/EventController.h"
#include "game/meta/CurrencyUpdateData.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Pelliq {
namespace {

constexpr std::array<std::pair<CurrencyType, std::string_view>, 3> kNames{{
    {CurrencyType::CURRENCY_COIN, "CURRENCY_COIN"},
    {CurrencyType::CURRENCY_DICE, "CURRENCY_DICE"},
    {CurrencyType::CURRENCY_GEMS, "CURRENCY_GEMS"},
}};

// The type's index in the record's Currencies list, or nothing (with an error) for NONE.
std::optional<std::size_t> RecordIndex(CurrencyType type) {
  const auto value = static_cast<std::int32_t>(type);
  // Only negative values are refused here; an index past the end of the list is left to the
  // callers, which treat it differently.
  if (value < 0) {
    engine::Log::Error("Currency: {} has no balance in the player record", CurrencyTypeName(type));
    return std::nullopt;
  }
  return static_cast<std::size_t>(value);
}

}  // namespace

std::string_view CurrencyTypeName(CurrencyType type) {
  for (const auto& [member, name] : kNames) {
    if (member == type) return name;
  }
  return "NONE";
}

std::optional<CurrencyType> CurrencyTypeFromName(std::string_view name) {
  for (const auto& [member, memberName] : kNames) {
    if (memberName == name) return member;
  }
  return std::nullopt;
}

void Currency::UpdateCurrencyCount(std::int64_t modifier) {
  // A balance from the save may sit at either end of the range; it stops there rather than wrap.
  currencyCount = engine::SaturatingAdd(currencyCount, modifier);
  RaiseUpdated(modifier);
}

void Currency::SetCurrencyCount(std::int64_t count) {
  currencyCount = count;
  RaiseUpdated(0);
}

void Currency::LoadCurrencyCount() {
  const std::optional<std::size_t> index = RecordIndex(type_);
  // A type without a place in the record keeps the balance it had.
  if (!index) return;
  const std::vector<std::int64_t>& balances = GameDataManager::GetInstance().PlayerData().Currencies;
  currencyCount = *index < balances.size() ? balances[*index] : kBalanceNeverSet;
}

void Currency::SaveCurrencyCount() {
  const std::optional<std::size_t> index = RecordIndex(type_);
  if (!index) return;
  std::vector<std::int64_t>& balances = GameDataManager::GetInstance().PlayerData().Currencies;
  // Growing a one-entry list for index 2 gives [old, -583, balance]: the gap at index 1 stays
  // marked as never set, so it can still receive its starting amount.
  if (balances.size() <= *index) balances.resize(*index + 1, kBalanceNeverSet);
  balances[*index] = currencyCount;
}

void Currency::RaiseUpdated(std::int64_t modifier) const {
  EventController::TriggerEvent(EventID::EVENT_CURRENCY_UPDATED,
                                std::any(CurrencyUpdateData{type_, currencyCount, modifier}));
}

}  // namespace Kelvora::Pelliq
