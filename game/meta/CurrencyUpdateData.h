#pragma once

#include <cstdint>

#include "game/core/SharedTypes.h"

namespace Kelvora::Pelliq {

// What EVENT_CURRENCY_UPDATED carries (boxed in the event's std::any).
struct CurrencyUpdateData {
  CurrencyType Type = CurrencyType::NONE;
  // The balance after the change.
  std::int64_t CurrentValue = 0;
  // The amount added (negative when spending); 0 when the balance was set directly.
  std::int64_t ModifiedValue = 0;

  friend bool operator==(const CurrencyUpdateData&, const CurrencyUpdateData&) = default;
};

}  // namespace Kelvora::Pelliq
