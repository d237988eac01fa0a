#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/replay/MatchReplay.h"

namespace Kelvora::Replays {

// The value of the file's "format" field; anything else is not a replay.
inline constexpr const char* kReplayFormatName = "kelvora-replay";

// The replay's file form (docs/replays.md): JSON with 2-space indentation, the player's record
// embedded as the object the save writes, inputs and checkpoints one short array each, hashes as
// 16 lowercase hex digits, the seed as a whole number, doubles and floats in a form that reads
// back as the same bits. Throws std::invalid_argument when `playerRecord` is not a record's JSON
// object or a value cannot be written (an unknown outcome, a position that is not finite).
std::string WriteReplay(const MatchReplay& replay);

// Reads a replay's text; `source` names it in messages (its file). A file of another format
// version is refused before anything else is read; a missing, unknown or mistyped field, an input
// out of order or of an unknown kind, a hash that is not 16 hex digits, or a player record the
// save could not read throws engine::ContentError naming the source and the JSON path of the
// field. The player's record comes back as the text the save writes.
MatchReplay ReadReplay(std::string_view text, const std::string& source);

// Reads the replay file `file`; a missing or unreadable file is an engine::ContentError too.
MatchReplay LoadReplay(const std::filesystem::path& file);

}  // namespace Kelvora::Replays
