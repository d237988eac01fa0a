#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the player's data is kept: $KELVORA_DATA_DIR, else $XDG_DATA_HOME/kelvora, else
// ~/.local/share/kelvora. The folder is not created here.
std::filesystem::path PersistentDataPath();

// Why `folder` cannot keep the player's data, or nothing when it can. It can when it is a folder
// this process may read and write, or when it does not exist yet and the nearest existing folder
// above it takes new folders (the first save makes it). Anything else is a reason: a file in its
// place, a symbolic link loop, a name too long, no permission. Nothing is created or changed.
std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder);

}  // namespace engine
