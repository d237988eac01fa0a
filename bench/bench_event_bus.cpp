/*
 * Times raising one event through the static EventController with ten bound listeners, each adding
 * the int payload to a shared counter.
 */
#include <benchmark/benchmark.h>

#include <any>

#include "game/core/EventController.h"

namespace {

struct CountingListener {
  long long* counter;
  void OnEvent(const std::any& arg) {
    if (const int* value = std::any_cast<int>(&arg)) *counter += *value;
  }
};

void BM_EventRaise10Handlers(benchmark::State& state) {
  // Registrations are static and outlast this function, while the bound listeners live on its
  // stack, so they are cleared on entry and again before returning.
  EventController::Clear();
  long long counter = 0;
  CountingListener listeners[10];
  for (CountingListener& listener : listeners) {
    listener.counter = &counter;
    EventController::StartListening(EventID::EVENT_CURRENCY_UPDATED,
                                    Callback::Bind(&listener, &CountingListener::OnEvent), 5);
  }
  const std::any arg = 1;
  for (auto _ : state) {
    EventController::TriggerEvent(EventID::EVENT_CURRENCY_UPDATED, arg);
    benchmark::DoNotOptimize(counter);
  }
  state.SetItemsProcessed(state.iterations());
  EventController::Clear();
}
BENCHMARK(BM_EventRaise10Handlers);

}  // namespace
