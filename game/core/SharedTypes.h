#pragma once

#include <cstdint>

// Enumerations that several subsystems share. Their numeric values are stored in save files
// and play records, so they are fixed.
namespace Kelvora {

// Build indices of the game's scenes.
enum class ESceneIndex : std::int32_t { EInitScene = 1, EMainMenu = 2, EGameScene = 3 };

enum class FactionType : std::int32_t { Null = 0, Player = 1, Enemy = 2 };

enum class GameplayPhases : std::int32_t { PREP = 0, Build = 1, Battle = 2, GameOver = 3 };

enum class CurrencyType : std::int32_t { NONE = -1, CURRENCY_COIN = 0, CURRENCY_DICE = 1, CURRENCY_GEMS = 2 };

enum class ProgressionTier : std::int32_t { Random = 0, EASY = 1, MEDIUM = 2, HARD = 3 };

// The member's name as written in content and shown to the player ("MEDIUM"); "?" for a value
// outside the enumeration.
constexpr const char* ProgressionTierName(ProgressionTier tier) {
  switch (tier) {
    case ProgressionTier::Random:
      return "Random";
    case ProgressionTier::EASY:
      return "EASY";
    case ProgressionTier::MEDIUM:
      return "MEDIUM";
    case ProgressionTier::HARD:
      return "HARD";
  }
  return "?";
}

enum class TalentType : std::int32_t { MOTHERSHIP_HP = 0, DRONE_DAMAGE = 1, DRONE_HP = 2 };

enum class FTUEScreens : std::int32_t {
  ANY = -1,
  MODULE_PLACEMENT = 0,
  MODULE_MERGING = 1,
  UNIT_SPAWN = 2,
  MODULE_UPGRADE = 3,
  TALENT_UPGRADE = 4,
};

enum class ShapeChangeType : std::int32_t { PLACED = 0, UPGRADED = 1, REMOVED = 2 };

}  // namespace Kelvora
