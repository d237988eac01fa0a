#pragma once

#include <filesystem>
#include <memory>

#include "game/content/ContentReferences.h"
#include "game/meta/TalentsDB.h"

namespace Kelvora::Content {

// {"talents": [{"Type": "MOTHERSHIP_HP", "DisplayName": "...", "DisplayDescription": "...",
//   "DisplayIcon": "glyph_shield", "isValuePercentage": true,
//   "Value": {"BaseValue": 1, "CommonDiff": 0.05, "calcType": "Linear"},
//   "Cost": {"BaseValue": 10, "CommonDiff": 5, "calcType": "Linear"}}, ...]}
// Exactly one talent per type, in type order. Faults (a wrong count, an unknown or misplaced
// type, an empty name or icon, a missing curve, a negative price) throw ContentError. The icons are
// uses of sprites in `references`.
std::shared_ptr<Drovane::TalentsDB> LoadTalents(const std::filesystem::path& file,
                                                ContentReferences& references);

}  // namespace Kelvora::Content
