/*
 * Loads the opponent names from a text file and throws on the first fault, so a caller gets a list
 * that is not empty and whose names keep to the length limit. Splitting the text is left to
 * NameReader::ParseNames. Lengths are counted in UTF-8 characters, not bytes, and an error message
 * quotes only the start of a long name.
 */
#include "game/content/NameContent.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "game/core/NameReader.h"

namespace Kelvora::Content {
namespace {

// UTF-8 characters: every byte but the continuation bytes starts one.
std::size_t CharacterCount(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The name's first characters, enough to find it by.
std::string Beginning(const std::string& name) {
  // The cut is at 16 bytes, then steps back off continuation bytes: if a two-byte character fills
  // bytes 15 and 16, counted from 0, the cut moves to 15 and drops it whole.
  std::size_t end = std::min<std::size_t>(name.size(), 16);
  while (end < name.size() && end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

}  // namespace

std::vector<std::string> LoadOpponentNames(const std::filesystem::path& file) {
  const engine::FileReadResult read = engine::ReadRegularFile(file, engine::kMaxContentFileBytes);
  if (read.missing) throw engine::ContentError(file.string(), "", "file not found");
  if (!read) throw engine::ContentError(file.string(), "", "file not readable: " + read.error);
  std::vector<std::string> names = Drovane::NameReader::ParseNames(read.text);
  if (names.empty()) {
    throw engine::ContentError(file.string(), "", "no names: an opponent's name is drawn from this list");
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t length = CharacterCount(names[i]);
    if (length > kMaxOpponentNameLength) {
      throw engine::ContentError(file.string(), "",
                                 fmt::format("name {} (\"{}...\") has {} characters, more than {}", i + 1,
                                             Beginning(names[i]), length, kMaxOpponentNameLength));
    }
  }
  return names;
}

}  // namespace Kelvora::Content
