/*
 * Renames a file to a timestamped name beside it, numbering the name while it is taken, and
 * returns the new path or the error text.
 */
#include "engine/storage/FileAside.h"

#include <ctime>
#include <system_error>

namespace engine {
namespace {

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

MoveAsideResult MoveFileAside(const std::filesystem::path& file, std::string_view tag) {
  const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
  std::filesystem::path candidate = base;
  std::error_code error;
  // A failed check reads as "does not exist" and ends the loop, leaving the rename to report the
  // outcome.
  for (int copy = 2; std::filesystem::exists(candidate, error); ++copy) {
    candidate = base + "-" + std::to_string(copy);
  }
  std::filesystem::rename(file, candidate, error);
  if (error) return {{}, error.message()};
  return {candidate, {}};
}

}  // namespace engine
