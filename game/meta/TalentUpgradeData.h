#pragma once

#include <cstdint>
#include <string>

namespace Kelvora::Drovane {

// What EVENT_TALENT_UPGRADED carries (boxed in the event's std::any).
struct TalentUpgradeData {
  // The member name of the talent's type, for example "MOTHERSHIP_HP".
  std::string TalentType;
  // The talent's level after the upgrade.
  std::int32_t MetaLevel = 0;

  friend bool operator==(const TalentUpgradeData&, const TalentUpgradeData&) = default;
};

}  // namespace Kelvora::Drovane
