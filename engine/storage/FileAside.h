#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where MoveFileAside put a file, or why it could not.
struct MoveAsideResult {
  std::filesystem::path path;
  std::string error;

  explicit operator bool() const { return error.empty(); }
};

// Keeps a file that cannot be used by renaming it to "<file>.<tag>-<UTC time>" in the same folder,
// for instance "user-data.json.unreadable-20261223T010203Z"; "-2", "-3", ... are appended when that
// name is taken, so nothing earlier is replaced.
MoveAsideResult MoveFileAside(const std::filesystem::path& file, std::string_view tag);

}  // namespace engine
