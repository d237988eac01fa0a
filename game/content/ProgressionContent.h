#pragma once

#include <filesystem>
#include <memory>

#include "game/match/ProgressionDBSO.h"

namespace Kelvora::Content {

// Reads content/progression.json. Faults (a missing or mistyped field, a multiplier that is not
// greater than 0 at a health stage from 1 to kMaxHealthStage) throw engine::ContentError naming the file and
// the field.
std::shared_ptr<Drovane::ProgressionDBSO> LoadProgression(const std::filesystem::path& file);

}  // namespace Kelvora::Content
