#pragma once

#include <filesystem>

#include "game/production/ProductionSettings.h"
#include "game/production/UnitCardLook.h"

namespace Kelvora::Content {

// The player's unit production as authored: how drones are handed out, and the card row's look.
struct ProductionContent {
  Drovane::ProductionSettings settings;
  Drovane::UnitCardLook card;
};

// A card is the button that launches its drones: at least this wide and high, in canvas units.
inline constexpr float kMinCardSize = 150.0f;
// The longest wait between queued drones and the longest indicator flight, in seconds.
inline constexpr float kMaxProductionSeconds = 10.0f;

// Reads content/production.json. Faults (a missing or mistyped field, autoSpawnUnits together
// with burstSpawn, a non-positive SpawnDelay, a card narrower or lower than kMinCardSize or one
// that leaves the canvas) throw engine::ContentError naming the file and the field.
ProductionContent LoadProductionContent(const std::filesystem::path& file);

}  // namespace Kelvora::Content
