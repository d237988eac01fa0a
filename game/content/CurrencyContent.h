#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/ContentReferences.h"
#include "game/core/SharedTypes.h"

namespace engine {
class GameObject;
}

namespace Kelvora::Pelliq {
class CurrencyManager;
}

namespace Kelvora::Content {

// One authored currency.
struct CurrencyEntry {
  CurrencyType Type = CurrencyType::NONE;
  // The balance a new player starts with; for coins, also the balance every match starts with.
  std::int64_t StartingAmount = 0;
  // The name of a sprite in the sprite atlas.
  std::string Icon;
};

// The currencies in use, in authored order, each type at most once.
struct CurrencyContent {
  std::vector<CurrencyEntry> Currencies;
};

// The largest starting amount of a currency (15 shipped); it leaves the balance room to grow.
inline constexpr std::int64_t kMaxStartingAmount = 1'000'000'000'000'000;

// {"currencies": [{"type": "CURRENCY_COIN", "startingAmount": 15, "icon": "coin"}, ...]}
// Faults (unknown or repeated type, a starting amount that is missing, negative, above
// kMaxStartingAmount or not a whole number, a missing or empty icon) throw ContentError. The
// icons are uses of sprites in `references`.
CurrencyContent LoadCurrencyContent(const std::filesystem::path& file, ContentReferences& references);

// Adds the currency registry to `object`, set up with one currency per entry, its starting
// amount and its icon.
Pelliq::CurrencyManager& AddCurrencyManager(engine::GameObject& object, const CurrencyContent& content);

}  // namespace Kelvora::Content
