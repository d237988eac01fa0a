#include "game/core/BuildVersion.h"

namespace Kelvora::Shell {

const char* BuildVersion() {
  // Given to this one file by game/CMakeLists.txt, so a new version rebuilds nothing else.
  return KELVORA_BUILD_VERSION;
}

}  // namespace Kelvora::Shell
