#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Largest file read from the player's data folder (the save, the settings): a full record is a
// few kilobytes, so anything near this is not one of ours.
inline constexpr std::size_t kMaxPlayerFileBytes = std::size_t{4} << 20;
// Largest authored file; the shipped ones are a few kilobytes each.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{16} << 20;

// What ReadRegularFile found: the whole file, no file at all, or why the path was not read.
struct FileReadResult {
  std::string text;
  // Nothing at the path (or a link to nothing).
  bool missing = false;
  // Why an existing path was not read; empty when it was.
  std::string error;

  explicit operator bool() const { return !missing && error.empty(); }
};

// Reads a whole regular file of at most `maxBytes`. A symbolic link is followed, but only to a
// regular file: a folder, FIFO, device or socket is refused without being read and without
// waiting on it, and so is a file over the cap (checked before reading and again while reading,
// in case it grows).
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The folder of authored data: $KELVORA_CONTENT_DIR, else the folder the build was made from.
std::filesystem::path ContentRoot();

// The text asset `name` (the file `<name>.txt` under the content folder), or nothing when it
// does not exist or cannot be read.
std::optional<std::string> LoadTextAsset(std::string_view name);

// Reads a whole regular file, as ReadRegularFile does; nothing when it is missing or refused.
std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                    std::size_t maxBytes = kMaxContentFileBytes);

}  // namespace engine
