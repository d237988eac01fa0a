/*
 * Runs the player record's loading as one synchronous step: StartProcess loads or creates the
 * record, marks the step complete and then calls back. The load has three outcomes: a record from
 * the file, a new record when there is no file, and recovery when the file cannot be used.
 * Whichever is taken, GameDataManager is handed a record before completion is reported.
 */
#include "game/save/PlayerDataService.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/FileAside.h"
#include "game/save/GameDataManager.h"
#include "game/save/UserDataManager.h"

namespace Kelvora::Pelliq {
namespace {

using SaveSystem::UserDataBlob;
using SaveSystem::UserDataManager;

}  // namespace

void PlayerDataService::StartProcess(std::function<void()> CompleteCallback) {
  running = true;
  complete = false;
  // RefreshUserData calls its handler before it returns, so the record is in place before Progress
  // gives 1 and the callback runs. An exception that escapes here skips both.
  InstallLoadedRecord();
  OnProcessComplete();
  if (CompleteCallback) CompleteCallback();
}

void PlayerDataService::OnProcessComplete() {
  running = false;
  complete = true;
}

void PlayerDataService::InstallLoadedRecord() {
  GameDataManager& data = GameDataManager::GetInstance();
  try {
    UserDataManager::GetInstance().RefreshUserData<UserDataBlob>(
        UserDataManager::DEFAULT_SAVE_FILENAME, [&](std::optional<UserDataBlob> loaded) {
          if (!loaded) {
            engine::Log::Info("No save file yet; starting a new player record");
            return StartNewRecord();
          }
          engine::Log::Info("Player record loaded from the save file");
          if (loaded->BlobVersion < UserDataBlob::BUILD_BLOB_VERSION) {
            data.UpdateWithNewDefaults(std::move(*loaded));
          } else {
            data.SetPlayerData(std::move(*loaded));
          }
        });
  } catch (const SaveSystem::DataLoadError& error) {
    // Only DataLoadError is handled. The std::logic_error for a missing service passes through, so
    // the services must be registered before this step starts.
    RecoverFromUnreadableFile(error);
  }
}

void PlayerDataService::StartNewRecord() {
  GameDataManager& data = GameDataManager::GetInstance();
  data.SetPlayerData(UserDataBlob());
  // SaveData takes no record, so the new one has to be installed first.
  data.SaveData();
}

void PlayerDataService::RecoverFromUnreadableFile(const std::exception& error) {
  const auto& facade = UserDataManager::GetInstance();
  const auto path = facade.ActiveDataService()->FullPath(UserDataManager::DEFAULT_SAVE_FILENAME);
  const engine::MoveAsideResult aside = engine::MoveFileAside(path, "unreadable");
  if (!aside) {
    // A folder that refuses the rename refuses the atomic save as well, so the unreadable file
    // stays as it is; the new record is not saved now.
    engine::Log::Error(
        "The save file {} cannot be read ({}) and could not be moved aside ({}); starting a new "
        "record without replacing the file yet",
        path.string(), error.what(), aside.error);
    GameDataManager::GetInstance().SetPlayerData(UserDataBlob());
    return;
  }
  engine::Log::Error("The save file {} cannot be read ({}); kept it as {} and started a new record",
                     path.string(), error.what(), aside.path.string());
  StartNewRecord();
}

}  // namespace Kelvora::Pelliq
