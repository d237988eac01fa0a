#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The outcome of a file write: `ok`, or the reason it failed (naming the file and the system
// error). No exceptions leave the storage functions.
struct FileWriteResult {
  bool ok = false;
  std::string error;

  explicit operator bool() const { return ok; }
};

// Mode of ordinary files: owner read/write, group and others read.
inline constexpr std::filesystem::perms kDefaultFileMode =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;
// Mode of private files (the save, the settings): owner read/write only.
inline constexpr std::filesystem::perms kPrivateFileMode =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Replaces `path` with `contents` so that a crash at any moment leaves either the old or the new
// file. The bytes go to a temporary file in the same folder (".<name>.tmp-XXXXXX", created
// exclusively with exactly `mode`, whatever the umask), which is flushed to disk, renamed over
// `path`, and then the folder is flushed too. On failure the temporary file is removed and the
// old file is untouched; a failed flush is a failed write and nothing is renamed after it.
// Everything stored here is the player's own, so files are private unless asked otherwise and
// missing parent folders are created with mode 0700; folders that exist keep their mode. A
// failure to flush the folder after the rename is reported as a failure: the new contents are in
// place but may not survive a crash.
FileWriteResult AtomicWriteFile(const std::filesystem::path& path, std::string_view contents,
                                std::filesystem::perms mode = kPrivateFileMode);

// Whether `fileName` is one of the temporary files AtomicWriteFile makes.
bool IsAtomicWriteTemporaryName(std::string_view fileName);

// Deletes the temporary files an interrupted AtomicWriteFile left in `folder` (not in its
// subfolders); meant for start-up, before anything writes. Returns how many were removed; a
// missing folder has none.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

}  // namespace engine
