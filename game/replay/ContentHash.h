#pragma once

#include <filesystem>
#include <string>

namespace Kelvora::Replays {

// 16 hex digits of FNV-1a over every file under `root` (its path relative to the root, then its
// bytes), in path order: two content folders hash alike exactly when they hold the same files.
// Computed once a folder per process.
std::string ContentHash(const std::filesystem::path& root);

}  // namespace Kelvora::Replays
