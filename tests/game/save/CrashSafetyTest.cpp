#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "game/save/BlobJson.h"
#include "game/save/GameDataManager.h"
#include "tests/game/save/SaveFixture.h"

namespace {

using Kelvora::Pelliq::GameDataManager;
using Kelvora::SaveSystem::UserDataBlob;

constexpr int kKills = 200;
// Every this many kills the parent first waits for the child to finish a save, so the run makes
// progress however slow the machine (or a sanitizer) makes the child's first saves.
constexpr int kProgressEvery = 10;

// Generation `n` of the record: every list entry and map value carries n, so a file mixed from
// two generations, or cut short, shows.
void FillGeneration(UserDataBlob& blob, int n) {
  blob.BattleCount = n;
  blob.PlayerDeck.assign(40, n);
  blob.ModuleUpgradeCards.clear();
  blob.ModuleMetaLevel.clear();
  for (int id = 0; id < 100; ++id) {
    blob.ModuleUpgradeCards[id] = n;
    blob.ModuleMetaLevel[id] = n;
  }
}

bool IsWholeGeneration(const UserDataBlob& blob) {
  const int n = blob.BattleCount;
  for (int value : blob.PlayerDeck) {
    if (value != n) return false;
  }
  for (const auto& [id, value] : blob.ModuleMetaLevel) {
    if (value != n || blob.ModuleUpgradeCards.at(id) != n) return false;
  }
  return blob.PlayerDeck.size() == 40 && blob.ModuleMetaLevel.size() == 100;
}

class CrashSafetyTest : public kelvora_test::SaveFixture {};

// A child process saves over and over and is killed at a random moment, 200 times. Whatever the
// moment, the save file is always one whole record, never older than the last one seen.
TEST_F(CrashSafetyTest, AKilledSaveLeavesEitherTheOldOrTheNewRecord) {
  GameDataManager::GetInstance().SetPlayerData(UserDataBlob{});
  UserDataBlob& record = GameDataManager::GetInstance().PlayerData();
  FillGeneration(record, 0);
  GameDataManager::GetInstance().SaveData();

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int lastGeneration = 0;
  int killsMidWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    // The child reports each finished save with one byte, without ever blocking on it.
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    ASSERT_EQ(::fcntl(saved[1], F_SETFL, O_NONBLOCK), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(saved[0]);
      engine::Log::SetConsoleLevel(engine::LogLevel::Error);
      for (int n = lastGeneration + 1;; ++n) {
        FillGeneration(record, n);
        GameDataManager::GetInstance().SaveData();
        const char done = 1;
        [[maybe_unused]] const auto ignored = ::write(saved[1], &done, 1);
      }
    }
    ::close(saved[1]);
    if (kill % kProgressEvery == 0) {
      char done = 0;
      ASSERT_EQ(::read(saved[0], &done, 1), 1) << "the child never finished a save";
    }
    ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(saved[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = kelvora_test::ReadBytes(SavePath());
    UserDataBlob loaded;
    ASSERT_NO_THROW(loaded = Kelvora::SaveSystem::UserDataFromJson(text)) << "after kill " << kill;
    ASSERT_TRUE(IsWholeGeneration(loaded)) << "after kill " << kill;
    ASSERT_GE(loaded.BattleCount, lastGeneration) << "after kill " << kill;
    lastGeneration = loaded.BattleCount;
    killsMidWrite += engine::RemoveStaleTemporaryFiles(folder());
  }
  // The child got somewhere, so the kills fell among real saves.
  EXPECT_GE(lastGeneration, kKills / kProgressEvery);
  std::printf("%d kills, %d left a half-written temporary file, last generation %d\n", kKills, killsMidWrite,
              lastGeneration);
}

}  // namespace
