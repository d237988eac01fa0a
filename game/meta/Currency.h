#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/SharedTypes.h"

namespace Kelvora::Pelliq {

// The player record's mark for a balance that was never set; the registry replaces it by the
// currency's starting amount when it loads.
inline constexpr std::int64_t kBalanceNeverSet = -583;

// The member name of a currency type ("CURRENCY_COIN"); "NONE" for anything else.
std::string_view CurrencyTypeName(CurrencyType type);
// The currency type named by its member name; nothing for an unknown name or "NONE".
std::optional<CurrencyType> CurrencyTypeFromName(std::string_view name);

// One currency and its balance in memory. The balance lives here between saves; the player
// record is read and written only through LoadCurrencyCount and SaveCurrencyCount.
class Currency {
 public:
  explicit Currency(CurrencyType type) : type_(type) {}
  virtual ~Currency() = default;

  CurrencyType Type() const { return type_; }
  std::int64_t p_CurrencyCount() const { return currencyCount; }

  // Adds `modifier` (negative to spend) and raises EVENT_CURRENCY_UPDATED. There is no lower
  // bound: callers check that the player can afford a price before taking it. The balance
  // saturates at the ends of its range instead of wrapping.
  void UpdateCurrencyCount(std::int64_t modifier);
  // Sets the balance and raises EVENT_CURRENCY_UPDATED with a modified value of 0.
  void SetCurrencyCount(std::int64_t count);

  // Balance = the record's entry for this type; raises nothing. An entry the record does not
  // have (a short list from an older file) reads as never set.
  virtual void LoadCurrencyCount();
  // The record's entry for this type = balance; a short list is extended with never-set marks.
  virtual void SaveCurrencyCount();

 private:
  void RaiseUpdated(std::int64_t modifier) const;

  CurrencyType type_;
  std::int64_t currencyCount = 0;
};

}  // namespace Kelvora::Pelliq
