#include "engine/storage/DataFolder.h"

#include <cstdlib>

namespace engine {
namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path PersistentDataPath() {
  if (const char* dir = NonEmptyEnv("KELVORA_DATA_DIR")) return dir;
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "kelvora";
  if (const char* home = NonEmptyEnv("HOME"))
    return std::filesystem::path(home) / ".local" / "share" / "kelvora";
  return std::filesystem::current_path() / "kelvora-data";
}

}  // namespace engine
