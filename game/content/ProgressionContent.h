#pragma once

#include <filesystem>
#include <memory>

#include "game/match/ProgressionDBSO.h"

namespace Kelvora::Content {

// The most a mothership's health is multiplied by at one health stage (2 shipped); the stages
// compound.
inline constexpr float kMaxRoundHpMultiplier = 100.0f;
// The widest level modifier either way (-1 to 2 shipped): the opponent's levels are the
// player's moved by it.
inline constexpr int kMaxLevelModifier = 1000;
// Entries of the repeating tier pattern (8 shipped).
inline constexpr int kMaxPatternLength = 1000;

// Reads content/progression.json. Faults throw engine::ContentError naming the file and the
// field: a missing, mistyped or unknown field; a multiplier that is not greater than 0, or is
// above kMaxRoundHpMultiplier, at a health stage from 1 to kMaxHealthStage; a range keyed by
// anything but EASY, MEDIUM or HARD (`Random` included), not [x, y] with x <= y, or beyond
// kMaxLevelModifier; an empty pattern, one longer than kMaxPatternLength, an entry that is not a
// tier's name, or a tier in it without a range (`Random` needs all three).
std::shared_ptr<Drovane::ProgressionDBSO> LoadProgression(const std::filesystem::path& file);

}  // namespace Kelvora::Content
