/*
 * Checks which folder the engine picks for its saved data from environment variables, and what it
 * reports about a folder that cannot hold that data. The second part builds real files, folders
 * and links in a temporary folder, so some expected messages are the operating system's own error
 * texts. An empty optional means the folder is usable.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/DataFolder.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(DataFolder, OverrideThenXdgThenHome) {
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", "/tmp/k-data");
  env.Set("XDG_DATA_HOME", "/tmp/xdg");
  env.Set("HOME", "/home/p");
  EXPECT_EQ(engine::PersistentDataPath(), "/tmp/k-data");
  env.Set("KELVORA_DATA_DIR", "");
  // With the override giving no folder, XDG_DATA_HOME decides and gets "kelvora" appended, which
  // the override did not.
  EXPECT_EQ(engine::PersistentDataPath(), "/tmp/xdg/kelvora");
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(engine::PersistentDataPath(), "/home/p/.local/share/kelvora");
}

TEST(DataFolder, SaysWhyAFolderCannotKeepTheData) {
  kelvora_test::TempDir dir;
  const std::filesystem::path root = dir.path();
  std::filesystem::create_directory(root / "kept");
  kelvora_test::WriteBytes(root / "file", "in the way");
  // The link's target is its own name, so resolving it never ends and the system reports a loop.
  std::filesystem::create_directory_symlink("loop", root / "loop");

  struct Case {
    std::filesystem::path folder;
    std::optional<std::string> problem;
  };
  // The 300-character name is longer than the 255 bytes that common file systems allow for one
  // name.
  const Case cases[] = {
      {root / "kept", std::nullopt},
      {root / "new" / "deeper" / "data", std::nullopt},  // made by the first save
      {root / "file", "it is not a folder"},
      {root / "file" / "data", "a part of its path is a file, not a folder"},
      {root / "loop", "Too many levels of symbolic links"},
      {root / "loop" / "data", "Too many levels of symbolic links"},
      {root / std::string(300, 'd'), "File name too long"},
      {"", "no folder is named"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::DataFolderProblem(c.folder), c.problem) << c.folder;
}

TEST(DataFolder, AFolderWithoutWritePermissionCannotKeepTheData) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  kelvora_test::TempDir dir;
  const std::filesystem::path locked = dir.path() / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Read and execute let the owner list and enter the folder, but making an entry in it needs
  // write.
  EXPECT_EQ(engine::DataFolderProblem(locked), "Permission denied");
  EXPECT_EQ(engine::DataFolderProblem(locked / "data"),
            "it cannot be made in " + locked.string() + ": Permission denied");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
