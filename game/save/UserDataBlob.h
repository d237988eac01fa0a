#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/core/SharedTypes.h"

namespace Kelvora::SaveSystem {

// The player's whole progress. Field order is the key order of the save file.
class UserDataBlob {
 public:
  // The record layout version of this build.
  static constexpr std::uint32_t BUILD_BLOB_VERSION = 0;

  // A record with the defaults of a new player; the epoch fields take the current UTC time.
  UserDataBlob();

  std::uint32_t BlobVersion = 0;
  std::uint32_t LastPlayerGameVersion = 0;
  std::string UserName = "Anon";
  std::string UserID = "Temp";
  std::int32_t CurrentLevelIndex = 0;
  // Balances by currency type; -583 marks one never set (replaced by the starting amount).
  std::vector<std::int64_t> Currencies{-583, -583, -583};
  // Seconds since 1970 (UTC); 64 bits, since 32 run out in January 2038.
  std::int64_t LastLaunchEpochTime = 0;
  std::int64_t LastCloseEpochTime = 0;
  std::vector<std::int32_t> PlayerDeck;
  std::map<std::int32_t, std::int32_t> ModuleUpgradeCards;
  std::map<std::int32_t, std::int32_t> ModuleMetaLevel;
  std::vector<std::int32_t> UnlockedModules;
  std::int32_t CurrentXP = 0;
  // 0 marks a target not computed yet; the configuration registry fills it at boot.
  std::int32_t TargetXP = 0;
  std::int32_t XPLevel = 0;
  std::vector<std::int32_t> TalentLevels;
  std::vector<float> TalentValues;
  std::vector<FTUEScreens> FTUEScreensShown;
  std::int32_t CurrentBotLevelMod = 0;
  ProgressionTier CurrentBotTier = ProgressionTier::EASY;
  std::string CurrentBotName;
  std::int32_t BattleCount = 0;
};

}  // namespace Kelvora::SaveSystem
