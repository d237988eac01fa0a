#pragma once

#include "engine/storage/DataFolder.h"
#include "game/save/IDataService.h"

namespace Kelvora::SaveSystem {

// The service for plain records (the player record). Its key and IV are the stored settings
// "KEY" and "IV". Loading data assets is not offered.
class JsonDataService final : public IDataService {
 public:
  static constexpr std::string_view kKeySetting = "KEY";
  static constexpr std::string_view kIvSetting = "IV";

  explicit JsonDataService(engine::SettingsStore& settings,
                           std::filesystem::path dataFolder = engine::PersistentDataPath())
      : IDataService(settings, kKeySetting, kIvSetting, std::move(dataFolder)) {}

 protected:
  std::optional<std::string> ReadRecordText(const std::string& RelativePath, bool Encrypted) override {
    return ReadText(FullPath(RelativePath), Encrypted);
  }
  std::optional<std::string> ReadAssetText(const std::string&, bool) override {
    throw NotImplementedError("JsonDataService does not load data assets; use ScriptableSaveService");
  }
};

}  // namespace Kelvora::SaveSystem
