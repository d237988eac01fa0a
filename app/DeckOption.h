#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/ModuleDeck.h"

namespace Kelvora {

// "ID,ID,...": whole numbers separated by commas, nothing else; none otherwise.
std::optional<std::vector<std::int32_t>> ParseDeckIds(std::string_view text);

// Why `ids` cannot be the player's deck of `catalogue` (its length is not the deck's size, an id
// is not in the catalogue or comes twice); none when they can.
std::optional<std::string> DeckProblem(const std::vector<std::int32_t>& ids,
                                       const Drovane::DeckCatalogue& catalogue);

}  // namespace Kelvora
