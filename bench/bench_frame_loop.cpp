#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// A component that takes part in every pass and does nothing.
struct Idle : engine::Component {
  void Update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  engine::World world;
  engine::Scene& scene = world.scenes().CreateScene("Bench");
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) scene.CreateObject("idle").AddComponent<Idle>();
  world.Step(1.0f / 60.0f);  // runs the Start pass
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);

}  // namespace
