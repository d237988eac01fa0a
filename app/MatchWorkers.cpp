/*
 * Plays matches in child processes, each with its own data folder under one temporary root and its
 * stdout on a pipe. PlayMatchesInWorkers keeps up to `jobs` of them running, polls their pipes and
 * passes on their output in match order. A Worker goes from Start, which opens its pipe, through
 * repeated calls of Read, which collect its text, to finished, when its exit status has been
 * taken. All of this runs on the calling thread, the output callback included.
 */
#include "app/MatchWorkers.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace Kelvora {
namespace {

// One match from its setup to its end. A worker that could not start is finished as well, with a
// failure and no text.
struct Worker {
  int match = 0;
  std::uint64_t seed = 0;
  std::vector<std::string> arguments;
  pid_t pid = -1;
  // The read end of its pipe; -1 before the start and again after the end, which keeps it out of
  // the poll list.
  int output = -1;
  std::string text;
  bool finished = false;
  // Why the worker failed; empty when it exited with 0.
  std::string failure;
};

// Turns a waitpid status into the reason for a failure. Empty means exit status 0, which the
// caller takes as success.
std::string DescribeStatus(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return "it was killed by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    return "it exited with status " + std::to_string(WEXITSTATUS(status));
  }
  return {};
}

// Makes the worker's data folder and starts it with its stdout on a pipe; on failure says why in
// `worker.failure` and leaves it finished.
void Start(Worker& worker, const MatchWorkersOptions& options, const std::filesystem::path& root) {
  const std::filesystem::path data = root / ("match-" + std::to_string(worker.match));
  std::error_code error;
  // Both branches report through the same error code, so the check below covers the copy as well
  // as the new folder. An unset startingData counts as missing.
  if (std::filesystem::exists(options.startingData, error)) {
    std::filesystem::copy(options.startingData, data, std::filesystem::copy_options::recursive, error);
  } else {
    std::filesystem::create_directories(data, error);
  }
  if (error) {
    worker.failure = "its data folder " + data.string() + " could not be made: " + error.message();
    worker.finished = true;
    return;
  }

  int pipe[2];
  // Close-on-exec keeps this pipe out of workers started later. One that inherited the write end
  // would hold it open and delay the end of this worker's output.
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    worker.failure = std::string("no pipe for its output: ") + std::strerror(errno);
    worker.finished = true;
    return;
  }
  std::vector<std::string> words = {options.executable, "--headless",
                                    "--matches",        "1",
                                    "--match-number",   std::to_string(worker.match),
                                    "--seed",           std::to_string(worker.seed),
                                    "--data-dir",       data.string(),
                                    "--analytics",      options.analytics};
  if (options.frames >= 0) {
    words.push_back("--frames");
    words.push_back(std::to_string(options.frames));
  }
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  words.insert(words.end(), worker.arguments.begin(), worker.arguments.end());
  // These pointers refer to the strings in `words`, which must not change until the spawn is done.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copy, so only the write end reaches the worker.
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  // posix_spawn returns the error number itself, so the message below uses that and not errno.
  const int spawned =
      ::posix_spawn(&worker.pid, options.executable.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's copy of the write end has to be closed too, or read would never report the end of
  // the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    ::close(pipe[0]);
    worker.failure = "it could not be started: " + std::string(std::strerror(spawned));
    worker.finished = true;
    return;
  }
  worker.output = pipe[0];
}

// Reads what the worker wrote; at the end of its output, waits for it and notes how it ended.
void Read(Worker& worker) {
  // One read for each time poll reports the pipe, since a second could block and hold up the other
  // workers. Longer output arrives over several rounds.
  char buffer[4096];
  const ssize_t count = ::read(worker.output, buffer, sizeof buffer);
  if (count > 0) {
    worker.text.append(buffer, static_cast<std::size_t>(count));
    return;
  }
  // An interrupted read is tried again in the next round. The end of the output and any other read
  // error both go on to close the pipe and collect the process.
  if (count < 0 && errno == EINTR) return;
  ::close(worker.output);
  worker.output = -1;
  int status = 0;
  while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  worker.failure = DescribeStatus(status);
  worker.finished = true;
}

}  // namespace

std::uint64_t MatchSeed(std::uint64_t seed, int match) {
  // Computes the i-th number directly, without the ones before it, so any match can be replayed
  // alone from the run's seed and its number. The unsigned arithmetic wraps modulo 2^64.
  std::uint64_t z = seed + static_cast<std::uint64_t>(match) * 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

bool PlayMatchesInWorkers(const MatchWorkersOptions& options) {
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  std::string pattern = (temporary / "kelvora-matches-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in `pattern`, so the root is read from it only
  // afterwards.
  if (error || ::mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "kelvora: no folder for the matches' data could be made in %s: %s\n",
                 temporary.c_str(), error ? error.message().c_str() : std::strerror(errno));
    return false;
  }
  const std::filesystem::path root = pattern;

  const std::size_t count =
      options.work.empty() ? static_cast<std::size_t>(options.matches) : options.work.size();
  // Sized once and never resized, because `owners` holds pointers to its elements.
  std::vector<Worker> workers(count);
  for (std::size_t i = 0; i < count; ++i) {
    workers[i].match = static_cast<int>(i) + 1;
    if (options.work.empty()) {
      workers[i].seed = MatchSeed(options.seed, workers[i].match);
    } else {
      workers[i].seed = options.work[i].seed;
      workers[i].arguments = options.work[i].arguments;
    }
  }
  std::size_t started = 0;
  std::size_t printed = 0;
  int running = 0;
  bool allPassed = true;
  while (printed < workers.size()) {
    // Refills the free slots. A worker that fails to start takes none, so the loop goes on to the
    // next. `jobs` must be at least 1, or nothing would start.
    while (running < options.jobs && started < workers.size()) {
      Worker& worker = workers[started++];
      Start(worker, options, root);
      if (!worker.finished) ++running;
    }
    std::vector<pollfd> waiting;
    std::vector<Worker*> owners;
    // Everything before `printed` is finished, so the search for open pipes starts there.
    for (std::size_t i = printed; i < started; ++i) {
      if (workers[i].output < 0) continue;
      waiting.push_back({workers[i].output, POLLIN, 0});
      owners.push_back(&workers[i]);
    }
    // With no open pipe, as when every start in this round failed, poll would wait forever, so it
    // is skipped. An interrupted poll just leads to another round.
    if (!waiting.empty() && ::poll(waiting.data(), waiting.size(), -1) > 0) {
      for (std::size_t i = 0; i < waiting.size(); ++i) {
        // Any event counts, not only POLLIN: a worker that exits without writing shows up as a
        // hang-up, and Read then sees the end.
        if (waiting[i].revents == 0) continue;
        Read(*owners[i]);
        if (owners[i]->finished) --running;
      }
    }
    // Output goes out in match order, each match's as soon as it and all before it are done.
    for (; printed < started && workers[printed].finished; ++printed) {
      const Worker& worker = workers[printed];
      // A failed match is handed on too, with whatever text it wrote, so the callback gets one
      // call for every match.
      if (options.output) {
        options.output(worker.match, worker.text);
      } else {
        std::fputs(worker.text.c_str(), stdout);
        std::fflush(stdout);
      }
      if (!worker.failure.empty()) {
        std::fprintf(stderr, "kelvora: match %d (seed %llu) failed: %s\n", worker.match,
                     static_cast<unsigned long long>(worker.seed), worker.failure.c_str());
        allPassed = false;
      }
    }
  }
  // The workers' folders go together once all are done, so whatever must outlast the run has to be
  // written elsewhere.
  std::filesystem::remove_all(root, error);
  return allPassed;
}

}  // namespace Kelvora
