#pragma once

namespace Kelvora::Shell {

// The game's version, as the build names it (the project version in CMakeLists.txt).
const char* BuildVersion();

}  // namespace Kelvora::Shell
