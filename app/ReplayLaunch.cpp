#include "app/ReplayLaunch.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace Kelvora {

int SpawnDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  std::string& error) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    error = program.string() + " could not be started: " + std::strerror(failed);
    return -1;
  }
  try {
    // Waiting for this one child only leaves every other child (the match workers) to its owner.
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error& fault) {
    // Without a thread it still runs; it stays a zombie only until this process ends.
    error = std::string("no thread to reap the new process: ") + fault.what();
  }
  return pid;
}

bool LaunchReplayWindow(const std::filesystem::path& file, std::string& error) {
  std::error_code unknown;
  std::filesystem::path absolute = std::filesystem::absolute(file, unknown);
  if (unknown) absolute = file;
  // The executable of this very run, wherever it was started from.
  return SpawnDetached("/proc/self/exe", {"kelvora", "--replay", absolute.string()}, error) > 0;
}

}  // namespace Kelvora
