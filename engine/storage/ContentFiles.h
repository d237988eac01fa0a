#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder of authored data: $KELVORA_CONTENT_DIR, else the folder the build was made from.
std::filesystem::path ContentRoot();

// The text asset `name` (the file `<name>.txt` under the content folder), or nothing when it
// does not exist or cannot be read.
std::optional<std::string> LoadTextAsset(std::string_view name);

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace engine
