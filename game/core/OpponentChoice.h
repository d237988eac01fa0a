#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Kelvora {

// Who the next matches are played against, when it is not the matchmaker's draw from the
// shipped recorded games: chosen on the command line (a balance run, a challenge) or in the menu
// (a challenge), and read by the matchmaking and the opponent's playback. One per process, like
// the shared random source.
struct OpponentChoice {
  // Replay the shipped record of this name (a file stem of the catalogue) in every match.
  std::string RecordName;
  // Use this level modifier instead of the tier's draw.
  std::optional<int> LevelModifier;
  // Replay one of the player's own recorded games (OwnRecordsFolder) instead.
  bool OwnRecords = false;

  static OpponentChoice& Current();
};

// Where the player's recorded games are written and read: this folder in the data folder.
inline constexpr const char* kOwnRecordsFolderName = "records";
std::filesystem::path OwnRecordsFolder();
// Whether that folder holds a recorded game (a .json file) to play against.
bool HasOwnRecords();

}  // namespace Kelvora
