#pragma once

#include <cstddef>
#include <filesystem>

#include "game/match/MatchSettings.h"

namespace Kelvora::Content {

// Upper bounds, far above the shipped values (given in brackets).
// Any of the match's times, in seconds (1 to 90).
inline constexpr float kMaxMatchSeconds = 600.0f;
// The shortest build or battle countdown (30 and 90): a battle too short for either mothership to
// fall is always a draw, and a match plays on after draws, so it would never end.
inline constexpr float kMinCountdownSeconds = 5.0f;
// A level label as LevelFormat prints it, in characters, for any level ("level 1").
inline constexpr std::size_t kMaxLevelLabelLength = 64;

// Reads content/match.json, the match controller's settings. Faults (a missing or mistyped field, a negative
// time or one above kMaxMatchSeconds, a build or battle countdown shorter than kMinCountdownSeconds, a level
// format that cannot print a number or prints a label longer than kMaxLevelLabelLength) throw
// engine::ContentError naming the file and the field.
MatchSettings LoadMatchSettings(const std::filesystem::path& file);

}  // namespace Kelvora::Content
