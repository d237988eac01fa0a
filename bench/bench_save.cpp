/*
 * Measures saving and loading a large user record through JsonDataService, plain or encrypted as
 * the benchmark argument selects. Both benchmarks create a BenchFolder, which owns a temporary
 * directory plus the settings store and service working in it, and pass FullRecord's data through
 * that service. Setup stays outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/save/JsonDataService.h"
#include "game/save/UserDataManager.h"

namespace {

using Kelvora::SaveSystem::JsonDataService;
using Kelvora::SaveSystem::UserDataBlob;

// A long-played record: 100 modules in each map, 50 tutorial screens, a 100-card deck.
UserDataBlob FullRecord() {
  UserDataBlob blob;
  blob.UserName = "Commander Vega";
  blob.Currencies = {1250, 3, 98000};
  for (int id = 0; id < 100; ++id) {
    blob.ModuleUpgradeCards[id] = id * 3;
    blob.ModuleMetaLevel[id] = id % 10;
    blob.UnlockedModules.push_back(id);
    blob.PlayerDeck.push_back(id);
  }
  // The modulo cycles through values 0 to 4, so screen 7 is stored as 2 and each value appears ten
  // times.
  for (int screen = 0; screen < 50; ++screen)
    blob.FTUEScreensShown.push_back(static_cast<Kelvora::FTUEScreens>(screen % 5));
  blob.TalentLevels = {12, 9, 7};
  blob.TalentValues = {1.55f, 1.4f, 1.3f};
  blob.CurrentBotName = "Kestrel";
  blob.BattleCount = 4021;
  return blob;
}

// A fresh data folder with its own stored settings, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    // mkdtemp replaces the six X characters in place, so the string must be writable and
    // afterwards holds the real directory name.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    settings_ = std::make_unique<engine::SettingsStore>(path_);
    service_ = std::make_unique<JsonDataService>(*settings_, path_);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  }
  ~BenchFolder() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    // With an error_code a failed removal is reported there instead of thrown, since an exception
    // leaving a destructor would end the program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  JsonDataService& service() { return *service_; }

 private:
  std::filesystem::path path_;
  // Declared before the service, which is constructed with a reference to it, so it is destroyed
  // after it.
  std::unique_ptr<engine::SettingsStore> settings_;
  std::unique_ptr<JsonDataService> service_;
};

// One whole save: serialise, (encrypt,) write a temporary file, flush it to disk, rename it.
void BM_SaveFullRecord(benchmark::State& state) {
  const bool encrypted = state.range(0) != 0;
  BenchFolder folder;
  const UserDataBlob record = FullRecord();
  for (auto _ : state) {
    benchmark::DoNotOptimize(folder.service().SaveData("/user-data.json", record, encrypted));
  }
}
BENCHMARK(BM_SaveFullRecord)->ArgName("encrypted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state) {
  const bool encrypted = state.range(0) != 0;
  BenchFolder folder;
  // Written once before timing, with the same encryption flag the loads use.
  folder.service().SaveData("/user-data.json", FullRecord(), encrypted);
  for (auto _ : state) {
    auto loaded = folder.service().LoadData<UserDataBlob>("/user-data.json", encrypted);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadFullRecord)->ArgName("encrypted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
