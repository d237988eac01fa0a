/*
 * Reads a data asset's text from the path FullPath gives; when there is none, it logs a warning
 * and passes the empty result on to the caller.
 */
#include "game/save/ScriptableSaveService.h"

#include "engine/core/Log.h"

namespace Kelvora::SaveSystem {

std::optional<std::string> ScriptableSaveService::ReadAssetText(const std::string& RelativePath,
                                                                bool Encrypted) {
  const std::filesystem::path path = FullPath(RelativePath);
  std::optional<std::string> text = ReadText(path, Encrypted);
  if (!text) engine::Log::Warning("Cannot load file at {}. File does not exist!", path.string());
  return text;
}

}  // namespace Kelvora::SaveSystem
