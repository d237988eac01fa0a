#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/core/EventController.h"
#include "game/save/GameDataManager.h"
#include "game/save/JsonDataService.h"
#include "game/save/ScriptableSaveService.h"
#include "game/save/UserDataManager.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace kelvora_test {

// Number of error lines that begin with `prefix`.
inline int ErrorsStartingWith(const engine::LogCapture& log, std::string_view prefix) {
  int count = 0;
  for (const engine::LogEntry& entry : log.Entries()) {
    if (entry.level == engine::LogLevel::Error && entry.text.starts_with(prefix)) ++count;
  }
  return count;
}

// A data folder in a temporary directory with both save services registered on the facade, as
// the boot does. Everything process-wide is put back afterwards.
class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Set("KELVORA_DATA_DIR", dir_.path().c_str());
    EventController::Clear();
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    InstallServices();
  }

  void TearDown() override {
    auto& facade = Kelvora::SaveSystem::UserDataManager::GetInstance();
    facade.RegisterService(nullptr, nullptr);
    facade.EncryptedService = Kelvora::SaveSystem::UserDataManager::ENCRYPT_SERVICE;
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    EventController::Clear();
  }

  // New services over the stored settings on disk, as on the next start.
  void InstallServices() {
    engine::SettingsStore settings(dir_.path());
    Kelvora::SaveSystem::UserDataManager::GetInstance().RegisterService(
        std::make_unique<Kelvora::SaveSystem::JsonDataService>(settings, dir_.path()),
        std::make_unique<Kelvora::SaveSystem::ScriptableSaveService>(settings, dir_.path()));
  }

  void SetEncrypted(bool encrypted) {
    Kelvora::SaveSystem::UserDataManager::GetInstance().EncryptedService = encrypted;
  }

  Kelvora::SaveSystem::IDataService& JsonService() {
    return *Kelvora::SaveSystem::UserDataManager::GetInstance().ActiveDataService();
  }

  std::filesystem::path SavePath() const { return dir_.path() / "user-data.json"; }
  const std::filesystem::path& folder() const { return dir_.path(); }

 private:
  TempDir dir_;
  EnvGuard env_;
};

}  // namespace kelvora_test
