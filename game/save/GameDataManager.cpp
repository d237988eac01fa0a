/*
 * Keeps one player record in memory and hands it to the save service when a scene load is
 * requested or the application quits. Both events reach the SaveData overload that drops the
 * event's argument and calls the public one. The hook run before a save lives in its own static,
 * apart from the instance, so it can be set before the instance exists.
 */
#include "game/save/GameDataManager.h"

#include "engine/core/Log.h"
#include "game/core/EventController.h"
#include "game/save/UserDataManager.h"

namespace Kelvora::Pelliq {
namespace {

std::unique_ptr<GameDataManager>& InstanceSlot() {
  static std::unique_ptr<GameDataManager> instance;
  return instance;
}

std::function<void()>& BeforeSave() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void GameDataManager::SetBeforeSave(std::function<void()> copyIntoRecord) {
  BeforeSave() = std::move(copyIntoRecord);
}

GameDataManager& GameDataManager::GetInstance() {
  std::unique_ptr<GameDataManager>& slot = InstanceSlot();
  // The constructor is private, so std::make_unique could not call it.
  if (!slot) slot.reset(new GameDataManager());
  return *slot;
}

void GameDataManager::ResetInstance() {
  InstanceSlot().reset();
}

GameDataManager::GameDataManager() {
  subscriptions_.emplace_back(EventID::EVENT_LOAD_SCENE_REQUEST,
                              Callback::Bind(this, &GameDataManager::SaveData));
  subscriptions_.emplace_back(EventID::EVENT_APPLICATION_QUIT,
                              Callback::Bind(this, &GameDataManager::SaveData));
}

GameDataManager::~GameDataManager() = default;

void GameDataManager::UpdateWithNewDefaults(SaveSystem::UserDataBlob playerData, std::uint32_t buildVersion) {
  while (playerData.BlobVersion < buildVersion) {
    ++playerData.BlobVersion;
    engine::Log::Error("Warning defaults for Blob version {} not handled as expected",
                       playerData.BlobVersion);
    engine::Log::Error("Defaults will be missing and may cause Null errors during gameplay");
  }
  SetPlayerData(std::move(playerData));
}

void GameDataManager::SaveData() {
  if (!recordInstalled_) {
    engine::Log::Warning("No player record has been loaded yet; the save file is left as it is");
    return;
  }
  CopyIntoRecord();
  auto& facade = SaveSystem::UserDataManager::GetInstance();
  facade.SaveUserData(SaveSystem::UserDataManager::DEFAULT_SAVE_FILENAME, playerData_);
}

void GameDataManager::CopyIntoRecord() {
  // While no hook is set, the record is saved as it stands.
  if (const std::function<void()>& copy = BeforeSave()) copy();
}

void GameDataManager::SaveData(const std::any&) {
  SaveData();
}

}  // namespace Kelvora::Pelliq
