/*
 * Turns the text of a deck option into module ids and checks such ids against a deck catalogue.
 * The two steps are separate, so the form of the text can be checked before any catalogue is
 * loaded.
 */
#include "app/DeckOption.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Kelvora {

std::optional<std::vector<std::int32_t>> ParseDeckIds(std::string_view text) {
  std::vector<std::int32_t> ids;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma, substr gets npos as its length and takes the rest of the text.
    const std::string_view word = text.substr(0, comma);
    std::int32_t id = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, id);
    // "1,,2" and "1," fail on an empty word, "1 ,2" because parsing stops at the blank, and a
    // number too large for 32 bits on the error code.
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    ids.push_back(id);
    if (comma == std::string_view::npos) return ids;
    text.remove_prefix(comma + 1);
  }
}

std::optional<std::string> DeckProblem(const std::vector<std::int32_t>& ids,
                                       const Drovane::DeckCatalogue& catalogue) {
  // A catalogue without a positive deck size sets no limit on the length.
  if (catalogue.DeckSize > 0 && ids.size() != static_cast<std::size_t>(catalogue.DeckSize)) {
    return fmt::format("{} modules are given, but the deck holds {}", ids.size(), catalogue.DeckSize);
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!catalogue.Has(ids[i])) {
      return fmt::format("there is no module {} (the modules are {})", ids[i],
                         fmt::join(catalogue.ModuleIds, ","));
    }
    // Searches only the ids before this one: in 4,7,4 the third finds the first.
    if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) !=
        ids.begin() + static_cast<std::ptrdiff_t>(i)) {
      return fmt::format("module {} is given twice", ids[i]);
    }
  }
  return std::nullopt;
}

}  // namespace Kelvora
