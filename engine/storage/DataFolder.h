#pragma once

#include <filesystem>

namespace engine {

// Where the player's data is kept: $KELVORA_DATA_DIR, else $XDG_DATA_HOME/kelvora, else
// ~/.local/share/kelvora. The folder is not created here.
std::filesystem::path PersistentDataPath();

}  // namespace engine
