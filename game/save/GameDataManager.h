#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/core/EventSubscription.h"
#include "game/save/UserDataBlob.h"

namespace Kelvora::Pelliq {

// Holds the one player record of the run and writes it to the save file when a scene change is
// requested or the application quits (a match's end is saved by the rewards it grants). Every
// part of the game reaches the record here and changes it in place.
class GameDataManager {
 public:
  // The instance, created (and subscribed to the bus) on first use.
  static GameDataManager& GetInstance();
  // Drops the instance and its subscriptions; the next GetInstance starts afresh. For tests.
  static void ResetInstance();

  ~GameDataManager();
  GameDataManager(const GameDataManager&) = delete;
  GameDataManager& operator=(const GameDataManager&) = delete;

  SaveSystem::UserDataBlob& PlayerData() { return playerData_; }
  const SaveSystem::UserDataBlob& PlayerData() const { return playerData_; }
  void SetPlayerData(SaveSystem::UserDataBlob playerData) {
    playerData_ = std::move(playerData);
    recordInstalled_ = true;
  }

  // Brings `playerData` up to `buildVersion` one layout version at a time and installs it. A
  // record newer than the build is installed unchanged.
  void UpdateWithNewDefaults(SaveSystem::UserDataBlob playerData,
                             std::uint32_t buildVersion = SaveSystem::UserDataBlob::BUILD_BLOB_VERSION);

  // Writes the record to the save file; a failure is logged by the save service. Until the boot
  // has installed a record (loaded, or new) nothing is written: the record held until then is
  // an empty stand-in, and writing it would replace the player's saved progress.
  void SaveData();
  // Copies what is kept outside the record (the currency balances) into it, as every save does
  // first; for a copy of the record that must carry them.
  void CopyIntoRecord();

  // Runs first in every save: copies what is kept outside the record (the currency balances)
  // into it, so that no save stores a record changed in place beside stale balances. Set by the
  // owner of that state and cleared (empty) when it goes; outlives ResetInstance.
  static void SetBeforeSave(std::function<void()> copyIntoRecord);

 private:
  GameDataManager();

  void SaveData(const std::any& arg);

  SaveSystem::UserDataBlob playerData_;
  bool recordInstalled_ = false;
  std::vector<EventSubscription> subscriptions_;
};

}  // namespace Kelvora::Pelliq
