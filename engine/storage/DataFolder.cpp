#include "engine/storage/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::string SystemError(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Whether the process may use `folder` as access() sees it, which also covers read-only file
// systems; the reason otherwise.
std::optional<std::string> AccessProblem(const std::filesystem::path& folder, int mode) {
  if (::access(folder.c_str(), mode) == 0) return std::nullopt;
  return SystemError(errno);
}

}  // namespace

std::filesystem::path PersistentDataPath() {
  if (const char* dir = NonEmptyEnv("KELVORA_DATA_DIR")) return dir;
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "kelvora";
  if (const char* home = NonEmptyEnv("HOME"))
    return std::filesystem::path(home) / ".local" / "share" / "kelvora";
  // Without a working folder either, the relative name still names the folder in any message.
  std::error_code error;
  return std::filesystem::current_path(error) / "kelvora-data";
}

std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder) {
  if (folder.empty()) return "no folder is named";
  std::error_code error;
  if (folder.is_relative() && std::filesystem::current_path(error).empty())
    return "the working folder it is relative to cannot be found (" + error.message() + ")";
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (!error) {
    if (!std::filesystem::is_directory(status)) return "it is not a folder";
    return AccessProblem(folder, R_OK | W_OK | X_OK);
  }
  if (error == std::errc::not_a_directory) return "a part of its path is a file, not a folder";
  if (error != std::errc::no_such_file_or_directory) return error.message();

  // Not there yet: the first save makes it and any missing folders above it.
  std::filesystem::path below = folder;
  for (;;) {
    std::filesystem::path above = below.parent_path();
    if (above.empty()) above = ".";
    if (above == below) return "none of the folders above it exists";
    const std::filesystem::file_status aboveStatus = std::filesystem::status(above, error);
    if (!error) {
      if (!std::filesystem::is_directory(aboveStatus))
        return above.string() + " is not a folder, so the folder cannot be made";
      if (auto problem = AccessProblem(above, W_OK | X_OK))
        return "it cannot be made in " + above.string() + ": " + *problem;
      return std::nullopt;
    }
    if (error != std::errc::no_such_file_or_directory) return error.message();
    below = above;
  }
}

}  // namespace engine
