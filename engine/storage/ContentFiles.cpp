#include "engine/storage/ContentFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

std::filesystem::path ContentRoot() {
  if (const char* overridden = std::getenv("KELVORA_CONTENT_DIR");
      overridden != nullptr && *overridden != '\0') {
    return overridden;
  }
  return KELVORA_DEFAULT_CONTENT_DIR;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::string> LoadTextAsset(std::string_view name) {
  return ReadFile(ContentRoot() / (std::string(name) + ".txt"));
}

}  // namespace engine
