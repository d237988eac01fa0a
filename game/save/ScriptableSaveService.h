#pragma once

#include "engine/storage/DataFolder.h"
#include "game/save/IDataService.h"

namespace Kelvora::SaveSystem {

// The service for data assets. Its key and IV are the stored settings "KEY_SRC" and "IV_SRC".
// Loading plain records is not offered.
class ScriptableSaveService final : public IDataService {
 public:
  static constexpr std::string_view kKeySetting = "KEY_SRC";
  static constexpr std::string_view kIvSetting = "IV_SRC";

  explicit ScriptableSaveService(engine::SettingsStore& settings,
                                 std::filesystem::path dataFolder = engine::PersistentDataPath())
      : IDataService(settings, kKeySetting, kIvSetting, std::move(dataFolder)) {}

 protected:
  std::optional<std::string> ReadRecordText(const std::string&, bool) override {
    throw NotImplementedError("ScriptableSaveService does not load plain records; use JsonDataService");
  }
  std::optional<std::string> ReadAssetText(const std::string& RelativePath, bool Encrypted) override;
};

}  // namespace Kelvora::SaveSystem
