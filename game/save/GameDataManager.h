#pragma once

#include "game/save/UserDataBlob.h"

namespace Kelvora::Pelliq {

// Holds the one player record of the run. Every part of the game reaches the record here and
// changes it in place.
class GameDataManager {
 public:
  static GameDataManager& GetInstance();

  SaveSystem::UserDataBlob& PlayerData() { return playerData_; }
  const SaveSystem::UserDataBlob& PlayerData() const { return playerData_; }
  void SetPlayerData(SaveSystem::UserDataBlob playerData) { playerData_ = std::move(playerData); }

 private:
  GameDataManager() = default;
  SaveSystem::UserDataBlob playerData_;
};

}  // namespace Kelvora::Pelliq
