/*
 * Builds a temporary data folder from a replay and removes it again when its owner is destroyed.
 * Prepare makes a uniquely named directory, hands it at once to a ReplayDataFolder, then writes
 * the player's record into it and, if the opponent was one of the player's own games, that game's
 * text too. Since the object owns the directory from so early on, a later failure only has to set
 * the error and return. ReplayOriginMismatch touches no folder: it compares the replay's build and
 * content hash with the running ones and words the difference.
 */
#include "game/replay/ReplayDataFolder.h"

#include <stdlib.h>

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/ContentFiles.h"
#include "game/core/BuildVersion.h"
#include "game/core/OpponentChoice.h"
#include "game/replay/ContentHash.h"
#include "game/save/UserDataManager.h"

namespace Kelvora::Replays {
namespace {

// A replay may come from anyone: the name it gives its opponent's game becomes a file name only
// when it is a plain one (letters, digits, '_', '-', '.', not starting with a dot).
bool PlainFileName(const std::string& name) {
  // With no slash allowed and no dot in front, the name stays a direct child of the folder it is
  // joined to.
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

std::optional<ReplayDataFolder> ReplayDataFolder::Prepare(const MatchReplay& replay, std::string& error) {
  std::error_code code;
  std::string pattern = (std::filesystem::temp_directory_path(code) / "kelvora-replay-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and `pattern`
  // holds the real path afterwards.
  if (code || ::mkdtemp(pattern.data()) == nullptr) {
    error = fmt::format("no temporary folder for the replay's data could be made ({})", pattern);
    return std::nullopt;
  }
  ReplayDataFolder data{std::filesystem::path(pattern)};
  // The save service names its file from the data folder's root.
  const std::filesystem::path record =
      data.folder_ /
      std::filesystem::path(SaveSystem::UserDataManager::DEFAULT_SAVE_FILENAME).relative_path();
  if (const engine::FileWriteResult written = engine::AtomicWriteFile(record, replay.playerRecord);
      !written) {
    error = fmt::format("the replay's player record could not be written to {}: {}", record.string(),
                        written.error);
    return std::nullopt;
  }
  if (replay.opponentFromOwnRecords && !replay.opponentRecord.empty()) {
    if (!PlainFileName(replay.opponentRecord)) {
      error = fmt::format("the replay's opponent record name \"{}\" is not a plain file name",
                          replay.opponentRecord);
      return std::nullopt;
    }
    const std::filesystem::path records = data.folder_ / kOwnRecordsFolderName;
    std::filesystem::create_directories(records, code);
    const std::filesystem::path file = records / (replay.opponentRecord + ".json");
    // The error code of create_directories is looked at only here, so one message covers a folder
    // that was not made and a file that was not written.
    if (const engine::FileWriteResult written = engine::AtomicWriteFile(file, replay.opponentRecordText);
        code || !written) {
      error = fmt::format("the opponent's recorded game could not be written to {}", file.string());
      return std::nullopt;
    }
  }
  return data;
}

// The source path is left empty, which the destructor takes as nothing to remove. Otherwise the
// local object in Prepare would delete the folder just moved into the returned optional.
ReplayDataFolder::ReplayDataFolder(ReplayDataFolder&& other) noexcept
    : folder_(std::exchange(other.folder_, {})) {}

ReplayDataFolder::~ReplayDataFolder() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string ReplayOriginMismatch(const MatchReplay& replay) {
  const std::string build = Shell::BuildVersion();
  const std::string content = ContentHash(engine::ContentRoot());
  if (replay.build == build && replay.contentHash == content) return {};
  return fmt::format(
      "this replay was made by Kelvora {} with content {}, and this is Kelvora {} with content {}: it may "
      "not "
      "play the same, and a replay that goes another way stops where it does",
      replay.build, replay.contentHash, build, content);
}

}  // namespace Kelvora::Replays
