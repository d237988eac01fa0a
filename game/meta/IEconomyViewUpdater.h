#pragma once

#include "game/core/SharedTypes.h"

namespace Kelvora::Pelliq {

// A view that refreshes itself for one currency when told to.
class IEconomyViewUpdater {
 public:
  virtual ~IEconomyViewUpdater() = default;
  virtual void UpdateAppropriateUI(CurrencyType type) = 0;
};

}  // namespace Kelvora::Pelliq
