#pragma once

#include <filesystem>
#include <memory>

#include "game/match/ProgressionDBSO.h"

namespace Kelvora::Content {

// The most a mothership's health is multiplied by at one health stage (2 shipped); the stages
// compound.
inline constexpr float kMaxRoundHpMultiplier = 100.0f;

// Reads content/progression.json. Faults (a missing or mistyped field, a multiplier that is not
// greater than 0, or is above kMaxRoundHpMultiplier, at a health stage from 1 to kMaxHealthStage)
// throw engine::ContentError naming the file and the field.
std::shared_ptr<Drovane::ProgressionDBSO> LoadProgression(const std::filesystem::path& file);

}  // namespace Kelvora::Content
