/*
 * Gives a new record one clock reading, in whole seconds, for both of its epoch fields.
 */
#include "game/save/UserDataBlob.h"

#include <chrono>

namespace Kelvora::SaveSystem {

UserDataBlob::UserDataBlob() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  LastLaunchEpochTime = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  LastCloseEpochTime = LastLaunchEpochTime;
}

}  // namespace Kelvora::SaveSystem
