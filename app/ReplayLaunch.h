#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Kelvora {

// Starts `program` with `arguments` (argv[0] first) as a process of its own, with this process's
// environment, and returns at once: the process is never waited for by the caller, and a thread
// of its own reaps it when it ends, so none is left as a zombie. Nothing goes through a shell.
// Returns its process id, or -1 with the reason (naming the program) in `error`.
int SpawnDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  std::string& error);

// Starts this game again as `kelvora --replay FILE`, in a window of its own, to watch the replay
// in `file`. It keeps its data where this run does: --data-dir is passed on as KELVORA_DATA_DIR,
// which the new process inherits. The menu's launcher (Shell::MenuPanel_Replays::SetLauncher).
bool LaunchReplayWindow(const std::filesystem::path& file, std::string& error);

}  // namespace Kelvora
