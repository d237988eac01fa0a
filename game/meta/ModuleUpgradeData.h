#pragma once

#include <cstdint>
#include <string>

namespace Kelvora::Drovane::Gameplay {

// Carried by EVENT_MODULE_UPGRADED: which module was upgraded and the meta level it reached.
struct ModuleUpgradeData {
  // The upgraded module's DisplayName.
  std::string ModuleName;
  // The meta level after the upgrade.
  std::int32_t MetaLevel = 0;

  friend bool operator==(const ModuleUpgradeData&, const ModuleUpgradeData&) = default;
};

}  // namespace Kelvora::Drovane::Gameplay
