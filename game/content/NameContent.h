#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Kelvora::Content {

// The longest opponent name, in characters (12 shipped); names are shown on one line in the
// match and the menu.
inline constexpr std::size_t kMaxOpponentNameLength = 64;

// Reads content/fakenames.txt as the registry's name reader does (one name a line, trimmed, blank
// lines skipped). Faults (a missing or unreadable file, no name at all, a name longer than
// kMaxOpponentNameLength) throw engine::ContentError naming the file (and the name at fault by its
// place in the list).
std::vector<std::string> LoadOpponentNames(const std::filesystem::path& file);

}  // namespace Kelvora::Content
