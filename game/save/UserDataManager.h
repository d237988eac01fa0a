#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "game/save/IDataService.h"
#include "game/save/UserDataBlob.h"

namespace Kelvora::SaveSystem {

// The one way the game saves and loads: plain records through the active service, data assets
// through the data-asset service, encrypted when EncryptedService is set.
class UserDataManager {
 public:
  static inline const std::string DEFAULT_SAVE_FILENAME = "/user-data.json";
  static constexpr bool ENCRYPT_SERVICE = false;

  static UserDataManager& GetInstance();

  // Passed to every save and load as the encryption flag.
  bool EncryptedService = ENCRYPT_SERVICE;

  // Installs the services (either may be null to remove one); nothing has been saved through them yet.
  void RegisterService(std::unique_ptr<IDataService> dataSaveService,
                       std::unique_ptr<IDataService> scriptableDataService);
  IDataService* ActiveDataService() const { return activeDataService_.get(); }
  IDataService* ScriptableDataService() const { return scriptableDataService_.get(); }

  // Saves through the service for T's kind, if one is registered; failures are logged there, and
  // each one raises EVENT_SAVE_FAILED (no payload) so that the player can be told. Returns whether
  // the file was written; false as well when no service is registered.
  template <typename T>
  requires PlainRecord<T> || DataAsset<T>
  bool SaveUserData(const std::string& fileName, const T& data) {
    IDataService* service = DataAsset<T> ? scriptableDataService_.get() : activeDataService_.get();
    if (service == nullptr) return false;
    return RecordSaveOutcome(service->SaveData(fileName, data, EncryptedService));
  }

  // Whether the most recent save since the services were registered failed: the progress made
  // since the last good save is then lost, whatever worked before.
  bool LastSaveFailed() const { return lastSaveFailed_; }

  // Only the player record has a default file; anything else is refused so that it cannot
  // overwrite the player's progress.
  template <typename T>
  void SaveUserData(const T& data) {
    if constexpr (std::is_same_v<T, UserDataBlob>) {
      SaveUserData(DEFAULT_SAVE_FILENAME, data);
    } else {
      engine::Log::Error("Your are saving something other than user data in {}", DEFAULT_SAVE_FILENAME);
      engine::Log::Error(
          "This will result in loss of data, and therefore will not be completed, specify a file name {}",
          DEFAULT_SAVE_FILENAME);
    }
  }

  // Loads a plain record and hands it to OnComplete (nothing when there is no file) before
  // returning. Throws DataLoadError when the file exists but cannot be used, and
  // std::logic_error when no service is registered.
  template <PlainRecord T>
  void RefreshUserData(const std::string& fileName, const std::function<void(std::optional<T>)>& OnComplete) {
    std::optional<T> data =
        Require(activeDataService_.get())->template LoadData<T>(fileName, EncryptedService);
    if (OnComplete) OnComplete(std::move(data));
  }

  template <DataAsset T>
  void RefreshUserDataSO(const std::string& fileName,
                         const std::function<void(std::optional<T>)>& OnComplete) {
    std::optional<T> data =
        Require(scriptableDataService_.get())->template LoadDataSO<T>(fileName, EncryptedService);
    if (OnComplete) OnComplete(std::move(data));
  }

 private:
  UserDataManager() = default;

  bool RecordSaveOutcome(bool saved);

  static IDataService* Require(IDataService* service) {
    if (service == nullptr) throw std::logic_error("no data service is registered");
    return service;
  }

  std::unique_ptr<IDataService> activeDataService_;
  std::unique_ptr<IDataService> scriptableDataService_;
  bool lastSaveFailed_ = false;
};

}  // namespace Kelvora::SaveSystem
