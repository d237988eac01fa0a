#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"

namespace {

using engine::Connection;
using engine::Signal;
using Calls = std::vector<std::string>;

// Writes into `log` when it goes, so a test sees when a handler holding it was destroyed.
struct Goodbye {
  Goodbye(Calls& into, std::string called) : log(into), name(std::move(called)) {}
  Goodbye(const Goodbye&) = delete;
  Goodbye& operator=(const Goodbye&) = delete;
  ~Goodbye() { log.push_back(name + " destroyed"); }
  Calls& log;
  std::string name;
};

// Listeners "A", "B" and "C", connected in that order; on its first call A does `change`.
struct ThreeListeners {
  Signal<> signal;
  Calls calls;
  std::vector<Connection> connections;
  bool changed = false;

  explicit ThreeListeners(std::function<void(ThreeListeners&)> change) {
    connections.push_back(signal.Connect([this, change] {
      calls.push_back("A");
      if (changed) return;
      changed = true;
      change(*this);
    }));
    for (const char* name : {"B", "C"}) {
      connections.push_back(signal.Connect([this, name] { calls.push_back(name); }));
    }
  }
  Calls Invoke() {
    calls.clear();
    signal.Invoke();
    return calls;
  }
};

TEST(Signal, ChangesDuringAnInvocationCountFromTheNextOne) {
  struct Row {
    const char* name;
    std::function<void(ThreeListeners&)> change;
    Calls second;
  };
  const Row rows[] = {
      {"adds a listener",
       [](ThreeListeners& l) { l.connections.push_back(l.signal.Connect([&l] { l.calls.push_back("D"); })); },
       {"A", "B", "C", "D"}},
      {"takes a later one off", [](ThreeListeners& l) { l.connections[2].Reset(); }, {"A", "B"}},
      {"takes itself off", [](ThreeListeners& l) { l.connections[0].Reset(); }, {"B", "C"}},
      {"clears the signal", [](ThreeListeners& l) { l.signal.Clear(); }, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ThreeListeners listeners(row.change);
    EXPECT_EQ(listeners.Invoke(), (Calls{"A", "B", "C"}));
    EXPECT_EQ(listeners.Invoke(), row.second);
    EXPECT_EQ(listeners.signal.size(), row.second.size());
  }
}

// An invocation begun inside a handler is the next one for the changes made before it began,
// and the outer one goes on with the listeners it began with.
TEST(Signal, AnInvocationInsideAHandlerSeesTheChangesMadeBeforeIt) {
  ThreeListeners listeners([](ThreeListeners& l) {
    l.connections[2].Reset();
    l.connections.push_back(l.signal.Connect([&l] { l.calls.push_back("D"); }));
    l.signal.Invoke();
  });
  EXPECT_EQ(listeners.Invoke(), (Calls{"A", "A", "B", "D", "B", "C"}));
  EXPECT_EQ(listeners.Invoke(), (Calls{"A", "B", "D"}));
}

// A handler taken off mid-invocation keeps what it holds until no invocation runs, also when it
// takes itself off and goes on using it; the destructor of what it holds may take off more.
TEST(Signal, HandlersTakenOffGoOnlyWhenNoInvocationRuns) {
  Signal<int> signal;
  Calls log;
  Connection self;
  auto third = std::make_shared<Connection>();
  auto guard = std::make_shared<Goodbye>(log, "A's guard");
  self = signal.Connect([&, guard, third](int depth) {
    self.Reset();
    log.push_back("A at " + std::to_string(depth) + " with " + guard->name);
    if (depth == 0) signal.Invoke(1);
  });
  Connection second = signal.Connect([&](int depth) { log.push_back("B at " + std::to_string(depth)); });
  *third = signal.Connect([&](int depth) { log.push_back("C at " + std::to_string(depth)); });
  guard.reset();
  third.reset();  // now only A's handler holds C's connection

  signal.Invoke(0);
  EXPECT_EQ(log,
            (Calls{"A at 0 with A's guard", "B at 1", "C at 1", "B at 0", "C at 0", "A's guard destroyed"}));
  EXPECT_EQ(signal.size(), 1u) << "C went with A's handler";
  log.clear();
  signal.Invoke(0);
  EXPECT_EQ(log, (Calls{"B at 0"}));
}

// Owners of signals may go in a handler of their own signal: the invocation still finishes.
TEST(Signal, ASignalDestroyedByItsHandlerFinishesTheInvocation) {
  auto owned = std::make_unique<Signal<>>();
  Calls calls;
  owned->Add([&] {
    calls.push_back("A");
    owned.reset();
  });
  owned->Add([&] { calls.push_back("B"); });
  owned->Invoke();
  EXPECT_EQ(calls, (Calls{"A", "B"}));
  EXPECT_EQ(owned, nullptr);
}

}  // namespace
