#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/replay/MatchReplay.h"

namespace Kelvora::Replays {

// How many replays the folder keeps.
inline constexpr int kKeptReplays = 50;

// The folder of the player's replays: "replays" in the persistent data folder.
std::filesystem::path ReplaysFolder();

// Writes `replay` into `folder` (made when missing) so that a crash leaves it whole or absent, as
// "<recordedAt as 20261225T150434Z>-m<match number>.json", with "-2", "-3", ... before ".json"
// when that name is taken; then removes the oldest replay files beyond `keep` (at least the one
// just written stays). Only files named like replays are counted or removed. Returns the file,
// or an empty path when it could not be written: that is logged as an error naming the file, and
// nothing is thrown at the match that ends.
std::filesystem::path SaveReplay(const MatchReplay& replay,
                                 const std::filesystem::path& folder = ReplaysFolder(),
                                 int keep = kKeptReplays);

// What a replay file's name says: when it was recorded, the match number and the clash suffix
// (1 without one). Nothing for a name that is not a replay's.
struct ReplayFileName {
  std::string stamp;
  int matchNumber = 0;
  int clash = 1;

  // Older first: by time, then by match number, then in the order the clashes were written.
  friend bool operator<(const ReplayFileName& a, const ReplayFileName& b);
};
std::optional<ReplayFileName> ParseReplayFileName(std::string_view fileName);

// One line of the replays list.
struct ReplaySummary {
  std::filesystem::path file;
  // As in the file: "2026-12-25T15:04:34Z".
  std::string recordedAt;
  std::string opponentName;
  // The opponent's tier and level modifier: "EASY +0".
  std::string tierLabel;
  // The recorded game the opponent replayed; empty when the scripted waves fought.
  std::string opponentRecord;
  // "Victory", "Defeat" or "Left".
  std::string result;
  int playerScore = 0;
  int enemyScore = 0;
};

// Every replay (*.json) of `folder`, newest first; a file that does not read is skipped with a
// warning naming it. A missing folder holds none.
std::vector<ReplaySummary> ListReplays(const std::filesystem::path& folder = ReplaysFolder());

}  // namespace Kelvora::Replays
