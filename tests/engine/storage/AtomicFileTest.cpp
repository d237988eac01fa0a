/*
 * Exercises atomic file replacement on a real POSIX file system: writes that succeed, writes that
 * fail at different stages, and a writer killed by a signal. Afterwards the target's contents are
 * compared and its folder is listed, because a leftover temporary file shows up there as an extra
 * name. Resource limits, signal handlers and the umask belong to the whole process, so they are
 * put back after use or changed in a forked child.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/ContentFiles.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

fs::perms ModeOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

// Sorted because directory_iterator gives no fixed order. Names with a leading dot are included,
// which is what makes leftover temporary files visible.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets up files without going through the code under test. The unnamed stream is closed at the end
// of the statement, so the text has reached the file when this returns.
void WriteRaw(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Files may grow no larger than `bytes` while it lives; going past fails the write with EFBIG
// instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, so no write can raise it in between. Only the
  // soft limit is lowered; the hard limit stays, which lets the destructor raise the soft one
  // again without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the handler a second time, possibly while another limit is
  // in force.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(AtomicFile, WritesReplacesAndSetsExactlyTheRequestedMode) {
  kelvora_test::TempDir dir;
  const fs::path file = dir.path() / "data.json";
  // A strict umask must not change the mode the caller asked for.
  const mode_t previousMask = ::umask(077);
  struct Case {
    std::string contents;
    fs::perms mode;
  };
  // Each write replaces the previous file, with lengths going up, down to zero and up to 200000
  // bytes, so remains of older contents would show. The requested modes alternate, so a mode
  // carried over from the replaced file would show as well.
  const std::vector<Case> cases{
      {"{\"first\":1}", engine::kDefaultFileMode},
      {"second, longer than the first one", engine::kPrivateFileMode},
      {"", engine::kDefaultFileMode},
      {std::string(200000, 'x'), engine::kPrivateFileMode},
  };
  // The checks are EXPECT rather than ASSERT, so a failing one does not return before the umask is
  // put back.
  for (const Case& c : cases) {
    const engine::FileWriteResult result = engine::AtomicWriteFile(file, c.contents, c.mode);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(engine::ReadFile(file), c.contents);
    EXPECT_EQ(ModeOf(file), c.mode);
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"data.json"})) << "no temporary file left";
  }
  ::umask(previousMask);
}

TEST(AtomicFile, CreatesMissingFoldersOwnerOnly) {
  kelvora_test::TempDir dir;
  // Group access makes this folder differ from the owner-only mode expected of new folders, so the
  // last check can tell an untouched folder from a tightened one.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const fs::path file = dir.path() / "kelvora" / "nested" / "settings.json";
  ASSERT_TRUE(engine::AtomicWriteFile(file, "{}").ok);
  EXPECT_EQ(engine::ReadFile(file), "{}");
  EXPECT_EQ(ModeOf(dir.path() / "kelvora"), fs::perms::owner_all);
  EXPECT_EQ(ModeOf(dir.path() / "kelvora" / "nested"), fs::perms::owner_all);
  EXPECT_EQ(ModeOf(dir.path()), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
      << "an existing folder keeps its mode";
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  kelvora_test::TempDir dir;
  const fs::path file = dir.path() / "user-data.json";
  WriteRaw(file, "old");
  const fs::path folderTarget = dir.path() / "taken";
  fs::create_directory(folderTarget);
  WriteRaw(folderTarget / "inside", "kept");
  const fs::path blocker = dir.path() / "plain-file";
  WriteRaw(blocker, "not a folder");
  const std::vector<std::string> before = FolderNames(dir.path());

  // Declared outside the block so that the limit is lifted before the checks run; their output may
  // itself go to a file.
  engine::FileWriteResult result;
  {
    // The disk "fills up" halfway through the temporary file.
    FileSizeLimit limit(64);
    result = engine::AtomicWriteFile(file, std::string(4096, 'n'));
  }
  EXPECT_FALSE(result.ok);
  // The message has to name both the target and the stage that failed.
  EXPECT_NE(result.error.find(file.string()), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("writing"), std::string::npos) << result.error;
  // The temporary file is complete and flushed, but cannot take the place of a folder.
  const engine::FileWriteResult renamed = engine::AtomicWriteFile(folderTarget, "new");
  EXPECT_FALSE(renamed.ok);
  EXPECT_NE(renamed.error.find("renaming"), std::string::npos) << renamed.error;
  // No temporary file can even be created under a plain file.
  EXPECT_FALSE(engine::AtomicWriteFile(blocker / "child.json", "new").ok);

  EXPECT_EQ(engine::ReadFile(file), "old");
  EXPECT_EQ(engine::ReadFile(folderTarget / "inside"), "kept");
  EXPECT_EQ(engine::ReadFile(blocker), "not a folder");
  // Compares the whole listing with the one taken before the three failed writes, so a stray file
  // of any name would be noticed.
  EXPECT_EQ(FolderNames(dir.path()), before);
  EXPECT_EQ(FolderNames(folderTarget), (std::vector<std::string>{"inside"}));
}

TEST(AtomicFile, AWriterKilledMidwayLeavesTheOldFileAndAStaleTemporaryThatStartUpRemoves) {
  kelvora_test::TempDir dir;
  const fs::path file = dir.path() / "user-data.json";
  WriteRaw(file, "old save");

  // A real crash: the child dies from SIGXFSZ in the middle of writing its temporary file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child lowers limits for itself only. It leaves through _exit if the write returns, so it
  // never runs the rest of the parent's test.
  if (child == 0) {
    // SIGXFSZ dumps core by default, and a core file in the folder could be mistaken for a
    // leftover.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limit);
    // An ignored signal is inherited across fork and would turn the crash into an ordinary write
    // error, so the default action is set explicitly.
    std::signal(SIGXFSZ, SIG_DFL);
    // One MiB cannot fit under the 16 byte limit, so the signal arrives while the temporary file
    // is incomplete.
    engine::AtomicWriteFile(file, std::string(1 << 20, 'n'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was expected to die mid-write";

  EXPECT_EQ(engine::ReadFile(file), "old save");
  std::vector<std::string> leftovers;
  for (const std::string& name : FolderNames(dir.path())) {
    if (name != "user-data.json") leftovers.push_back(name);
  }
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_TRUE(engine::IsAtomicWriteTemporaryName(leftovers[0])) << leftovers[0];
  // Searching backwards from position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(leftovers[0].rfind(".user-data.json.tmp-", 0), 0u) << leftovers[0];

  // Files that only look similar stay.
  const std::vector<std::string> kept{"settings.json",  ".hidden",       "notes.tmp-abcdef",
                                      ".short.tmp-abc", ".x.tmp-ab_def", ".settings.json.tmp-Ab12Cd7"};
  // Near misses of the temporary name pattern: no leading dot, 3 characters after the last dash,
  // an underscore among them, or 7 characters instead of 6.
  for (const std::string& name : kept) WriteRaw(dir.path() / name, "keep");
  WriteRaw(dir.path() / ".settings.json.tmp-Q7w2Zk", "stale");
  // The name fits the pattern, but this is a folder and must survive.
  fs::create_directory(dir.path() / ".folder.tmp-ABCDEF");
  const fs::path missing = dir.path() / "missing";

  engine::LogCapture log;
  // The two are the killed child's leftover and the stale settings file written above.
  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(dir.path()), 2);
  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(missing), 0);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Info), 2);
  std::vector<std::string> expected = kept;
  expected.push_back(".folder.tmp-ABCDEF");
  expected.push_back("user-data.json");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(dir.path()), expected);
}

}  // namespace
