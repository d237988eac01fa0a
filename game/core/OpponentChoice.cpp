/*
 * Holds the process-wide opponent choice and looks for the player's own recorded games on disk.
 */
#include "game/core/OpponentChoice.h"

#include <system_error>

#include "engine/storage/DataFolder.h"

namespace Kelvora {

OpponentChoice& OpponentChoice::Current() {
  static OpponentChoice choice;
  return choice;
}

std::filesystem::path OwnRecordsFolder() {
  return engine::PersistentDataPath() / kOwnRecordsFolderName;
}

bool HasOwnRecords() {
  // With an error_code, a folder that does not exist ends the loop and counts as no records
  // instead of throwing.
  std::error_code error;
  for (std::filesystem::directory_iterator it(OwnRecordsFolder(), error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".json" && it->is_regular_file(error)) return true;
  }
  return false;
}

}  // namespace Kelvora
