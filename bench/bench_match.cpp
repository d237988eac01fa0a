#include <benchmark/benchmark.h>

#include <string>

#include "bench/ScratchDataFolder.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/core/SharedTypes.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/Scenes.h"
#include "tools/ToolScenes.h"

namespace {

// One whole seeded match, played by the autoplayer in the real headless application from boot to
// the end of the match: what the balancing runs will repeat thousands of times. Reports the time
// per match and, through the counter, per frame.
void BM_HeadlessMatch(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    kelvora_bench::ScratchDataFolder data;
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    engine::Random::Seed(1);
    engine::ApplicationOptions options;
    options.headless = true;
    engine::Application app(options);
    Kelvora::RegisterScenes(app.world().scenes());
    app.world().scenes().RegisterScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene), "InitScene",
                                       Kelvora::AutoplayedInitScene(1, [](const std::string&) {}));
    app.world().scenes().LoadScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene));
    if (app.Run(60 * 60 * 30) != 0 || !app.world().quitRequested()) {
      state.SkipWithError("the match did not finish");
      break;
    }
    frames += app.framesRun();
  }
  Kelvora::Pelliq::GameDataManager::ResetInstance();
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
