#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/MatchReplay.h"

namespace Kelvora::Replays {

// What a replay needs to start from, in a data folder of its own: the player's record as the
// match began (so the boot loads it like the player's), and the opponent's recorded game when it
// was one of the player's own. The player's real data is never read or written by a replay. The
// folder goes with the object.
class ReplayDataFolder {
 public:
  // Null with the reason in `error` when the folder cannot be made or filled.
  static std::optional<ReplayDataFolder> Prepare(const MatchReplay& replay, std::string& error);
  ReplayDataFolder(ReplayDataFolder&& other) noexcept;
  ReplayDataFolder& operator=(ReplayDataFolder&&) = delete;
  ReplayDataFolder(const ReplayDataFolder&) = delete;
  ~ReplayDataFolder();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  explicit ReplayDataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path folder_;
};

// Empty when `replay` was made by this build from this content; otherwise a sentence that says
// what differs, for the player to read before it starts.
std::string ReplayOriginMismatch(const MatchReplay& replay);

}  // namespace Kelvora::Replays
