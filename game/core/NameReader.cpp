/*
 * Loads a text asset and splits it into names: ReadNamesFromResources does the lookup and
 * ParseNames the text work, which needs no component.
 */
#include "game/core/NameReader.h"

#include "engine/core/Log.h"
#include "engine/storage/ContentFiles.h"

namespace Kelvora::Drovane {
namespace {

// Line breaks are left out because ParseNames has already split on them.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> NameReader::ParseNames(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // start may equal the size: the last line is then empty and skipped, and the next start passes
  // the size and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    if (!line.empty()) names.emplace_back(line);
    // Steps over the LF of a CR LF pair: in "a\r\nb" end moves from 1 to 2, so start becomes 3.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return names;
}

std::vector<std::string> NameReader::ReadNamesFromResources() const {
  const auto text = engine::LoadTextAsset(fileName);
  if (!text) {
    engine::Log::Error("Names file \"{}\" not found", fileName);
    return {};
  }
  return ParseNames(*text);
}

}  // namespace Kelvora::Drovane
