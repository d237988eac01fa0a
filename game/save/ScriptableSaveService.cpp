#include "game/save/ScriptableSaveService.h"

#include <system_error>

#include "engine/core/Log.h"

namespace Kelvora::SaveSystem {

std::optional<std::string> ScriptableSaveService::ReadAssetText(const std::string& RelativePath,
                                                                bool Encrypted) {
  const std::filesystem::path path = FullPath(RelativePath);
  std::error_code error;
  if (!std::filesystem::exists(path, error) && !error) {
    engine::Log::Warning("Cannot load file at {}. File does not exist!", path.string());
    return std::nullopt;
  }
  return ReadText(path, Encrypted);
}

}  // namespace Kelvora::SaveSystem
