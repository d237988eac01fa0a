#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/ReplayLaunch.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Waits for something another process does; the bound only keeps a broken run from hanging.
bool EventuallyTrue(const std::function<bool()>& condition) {
  for (int i = 0; i < 2000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// The process is gone from the process table: it ended and was reaped, not left a zombie.
bool Reaped(int pid) {
  return !fs::exists(fs::path("/proc") / std::to_string(pid));
}

TEST(ReplayLaunch, TheProcessGetsItsArgumentsAsTheyAreAndTheEnvironmentAndIsReaped) {
  kelvora_test::TempDir folder;
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", (folder.path() / "data dir").c_str());
  const fs::path out = folder.path() / "out.txt";
  // The program here is a shell, to write down what it was given; the launch itself uses none,
  // so the file name's quotes, spaces and $ arrive untouched.
  const std::string script =
      "printf '%s\\n' \"$KELVORA_DATA_DIR\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"";
  const std::string tricky = "my \"best\" game; $HOME `id`.json";
  std::string error;
  const int pid =
      Kelvora::SpawnDetached("/bin/sh", {"sh", "-c", script, out.string(), "--replay", tricky}, error);
  ASSERT_GT(pid, 0) << error;
  EXPECT_EQ(error, "");
  ASSERT_TRUE(EventuallyTrue([&] { return fs::exists(out); }));
  EXPECT_EQ(kelvora_test::ReadBytes(out),
            (folder.path() / "data dir").string() + "\n--replay\n" + tricky + "\n");
  EXPECT_TRUE(EventuallyTrue([&] { return Reaped(pid); })) << "left as a zombie";
}

TEST(ReplayLaunch, AProgramThatCannotStartIsAnErrorNamingIt) {
  std::string error;
  EXPECT_EQ(Kelvora::SpawnDetached("/nonexistent/kelvora", {"kelvora"}, error), -1);
  EXPECT_EQ(error, "/nonexistent/kelvora could not be started: No such file or directory");
}

}  // namespace
