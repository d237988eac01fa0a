/*
 * Pins down how the static event bus and its callbacks behave: registrations form a multiset per
 * event, a raise calls the handlers before it returns and passes them one std::any payload, and
 * changes made during a raise count from the next one. Small listener structs count their calls; a
 * test binds them to callbacks, registers them under an event, raises it and compares the counts.
 * The bus is shared by the whole process, so the fixture clears it around each test that
 * registers. No expectation depends on the order in which handlers of one event run.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/core/EventController.h"

namespace {

constexpr EventID kEvent = EventID::EVENT_CURRENCY_UPDATED;
// A second event shows that registrations and raises on one event leave the other alone, and it
// serves as the inner event of the nested raise.
constexpr EventID kOtherEvent = EventID::EVENT_GAME_OVER;
constexpr int kPriority = 5;

struct Counter {
  int calls = 0;
  int otherCalls = 0;
  void OnEvent(const std::any&) { ++calls; }
  void OnOther(const std::any&) { ++otherCalls; }
  // Binds afresh on each call, which still works for removal because callbacks compare by object
  // and method. The callback refers to this object's address, so the counter must stay alive and
  // in place while it can be called.
  Callback Handler() { return Callback::Bind(this, &Counter::OnEvent); }
};

// Follows the payload convention: acts only on an int arg.
struct IntListener {
  int calls = 0;
  int accepted = 0;
  int sum = 0;
  void OnEvent(const std::any& arg) {
    ++calls;
    // The pointer form of any_cast gives null for an empty or differently typed payload instead of
    // throwing. The match is exact: a long 42 is no int, so sum stays unchanged.
    const int* value = std::any_cast<int>(&arg);
    if (value == nullptr) return;
    ++accepted;
    sum += *value;
  }
};

class EventControllerTest : public ::testing::Test {
 protected:
  // Registrations are static and outlive a test body. Clearing on both sides keeps a leftover
  // callback from calling a listener that was a local of an earlier test.
  void SetUp() override { EventController::Clear(); }
  void TearDown() override { EventController::Clear(); }
};

TEST_F(EventControllerTest, BagIsAMultisetAndStopListeningRemovesEveryEqualRegistration) {
  Counter twice;
  Counter once;
  EventController::StartListening(kEvent, twice.Handler(), kPriority);
  EventController::StartListening(kEvent, twice.Handler(), kPriority);
  EventController::StartListening(kEvent, once.Handler(), kPriority);
  EXPECT_EQ(EventController::ListenerCount(kEvent), 3u);

  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(twice.calls, 2);
  EXPECT_EQ(once.calls, 1);

  // One stop removes both equal registrations, so the count falls from 3 to 1 and the next raise
  // reaches only the other counter.
  EventController::StopListening(kEvent, twice.Handler());
  EXPECT_EQ(EventController::ListenerCount(kEvent), 1u);
  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(twice.calls, 2);
  EXPECT_EQ(once.calls, 2);
}

TEST_F(EventControllerTest, StopListeningUnknownHandlerLeavesOthersRegistered) {
  Counter registered;
  Counter stranger;
  EventController::StartListening(kEvent, registered.Handler(), kPriority);

  EventController::StopListening(kEvent, stranger.Handler());
  // Same object but another method: this must not match the registered OnEvent callback either.
  EventController::StopListening(kEvent, Callback::Bind(&registered, &Counter::OnOther));
  EventController::TriggerEvent(kEvent, {});

  EXPECT_EQ(EventController::ListenerCount(kEvent), 1u);
  EXPECT_EQ(registered.calls, 1);
  EXPECT_EQ(stranger.calls, 0);
}

TEST_F(EventControllerTest, EventWithoutBagIgnoresStopAndTrigger) {
  Counter counter;
  EventController::StartListening(kOtherEvent, counter.Handler(), kPriority);

  EventController::StopListening(kEvent, counter.Handler());
  EventController::TriggerEvent(kEvent, 7);

  EXPECT_EQ(EventController::ListenerCount(kEvent), 0u);
  EXPECT_EQ(EventController::ListenerCount(kOtherEvent), 1u);
  EXPECT_EQ(counter.calls, 0);
}

TEST_F(EventControllerTest, EmptiedBagStaysUsable) {
  Counter counter;
  EventController::StartListening(kEvent, counter.Handler(), kPriority);
  EventController::StopListening(kEvent, counter.Handler());
  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(EventController::ListenerCount(kEvent), 0u);

  EventController::StartListening(kEvent, counter.Handler(), kPriority);
  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(counter.calls, 1);
}

TEST_F(EventControllerTest, PriorityChangesNeitherWhoIsCalledNorHowOften) {
  const int priorities[] = {-100, 0, 1, 5, 1000};
  Counter counters[std::size(priorities)];
  for (std::size_t i = 0; i < std::size(priorities); ++i) {
    EventController::StartListening(kEvent, counters[i].Handler(), priorities[i]);
  }
  Counter mixed;
  EventController::StartListening(kEvent, mixed.Handler(), 0);
  EventController::StartListening(kEvent, mixed.Handler(), 99);

  EventController::TriggerEvent(kEvent, {});
  for (const Counter& counter : counters) EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(mixed.calls, 2);

  // StopListening takes no priority, so one call removes the registrations at 0 and at 99 and
  // leaves the five others.
  EventController::StopListening(kEvent, mixed.Handler());
  EXPECT_EQ(EventController::ListenerCount(kEvent), std::size(priorities));
}

TEST_F(EventControllerTest, ArgReachesEveryHandlerAndTypeCheckingHandlersIgnoreOthers) {
  struct Case {
    const char* name;
    std::any arg;
    int accepted;
    int sum;
  };
  const Case cases[] = {
      {"empty", std::any{}, 0, 0},
      {"wrong type", std::any{std::string("42")}, 0, 0},
      {"wrong numeric type", std::any{42L}, 0, 0},
      {"listed type", std::any{42}, 1, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The listeners are locals of the loop body, so the previous case's callbacks must go before
    // the next raise, or it would call destroyed objects.
    EventController::Clear();
    IntListener first;
    IntListener second;
    Counter untyped;
    EventController::StartListening(kEvent, Callback::Bind(&first, &IntListener::OnEvent), kPriority);
    EventController::StartListening(kEvent, Callback::Bind(&second, &IntListener::OnEvent), kPriority);
    EventController::StartListening(kEvent, untyped.Handler(), kPriority);

    EventController::TriggerEvent(kEvent, c.arg);

    for (const IntListener* listener : {&first, &second}) {
      EXPECT_EQ(listener->calls, 1);
      EXPECT_EQ(listener->accepted, c.accepted);
      EXPECT_EQ(listener->sum, c.sum);
    }
    EXPECT_EQ(untyped.calls, 1);
  }
}

struct Base {
  void OnBase(const std::any&) {}
};
// OnBase is inherited, so &Derived::OnBase has the type and value of &Base::OnBase, and the two
// spellings must give equal callbacks for one object.
struct Derived : Base {
  void OnDerived(const std::any&) {}
};

TEST(CallbackTest, EqualityNeedsSameListenerAndSameMethod) {
  Counter a;
  Counter b;
  Derived d;
  struct Case {
    const char* name;
    Callback left;
    Callback right;
    bool equal;
  };
  const Case cases[] = {
      {"fresh bind of same pair", Callback::Bind(&a, &Counter::OnEvent),
       Callback::Bind(&a, &Counter::OnEvent), true},
      {"same object, other method", Callback::Bind(&a, &Counter::OnEvent),
       Callback::Bind(&a, &Counter::OnOther), false},
      {"other object, same method", Callback::Bind(&a, &Counter::OnEvent),
       Callback::Bind(&b, &Counter::OnEvent), false},
      {"inherited method", Callback::Bind(&d, &Derived::OnBase), Callback::Bind(&d, &Base::OnBase), true},
      {"inherited vs own method", Callback::Bind(&d, &Derived::OnBase),
       Callback::Bind(&d, &Derived::OnDerived), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.right == c.left, c.equal);
  }
}

TEST(CallbackTest, CallsTheBoundMethodOnTheBoundObject) {
  Counter a;
  Counter b;
  Callback::Bind(&a, &Counter::OnOther)(std::any{});
  EXPECT_EQ(a.otherCalls, 1);
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.otherCalls, 0);
}

// Unregisters a target (itself by default) the first time it runs.
struct Remover {
  int calls = 0;
  // Points at this object, and a copy would still point at the original, so removers are used in
  // place, not copied.
  Remover* target = this;
  void OnEvent(const std::any&) {
    ++calls;
    EventController::StopListening(kEvent, target->Handler());
  }
  Callback Handler() { return Callback::Bind(this, &Remover::OnEvent); }
};

TEST_F(EventControllerTest, RemovalDuringDispatchTakesEffectFromNextRaise) {
  Remover self;
  Remover first;
  Remover second;
  // Each of the pair removes the other, so whichever runs first removes one that has not run yet.
  first.target = &second;
  second.target = &first;
  Counter bystander;
  for (Remover* remover : {&self, &first, &second}) {
    EventController::StartListening(kEvent, remover->Handler(), kPriority);
  }
  EventController::StartListening(kEvent, bystander.Handler(), kPriority);

  // All four run, because a removal made by a handler leaves the raise in progress alone.
  // Afterwards self is gone and the pair have removed each other, which leaves 4 - 3 = 1
  // registration.
  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(bystander.calls, 1);
  EXPECT_EQ(EventController::ListenerCount(kEvent), 1u);

  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(bystander.calls, 2);
}

struct Adder {
  Counter added;
  bool done = false;
  void OnEvent(const std::any&) {
    // Without the guard each further raise would register added once more, and later raises would
    // call it several times.
    if (done) return;
    done = true;
    EventController::StartListening(kEvent, added.Handler(), kPriority);
  }
};

TEST_F(EventControllerTest, HandlerAddedDuringDispatchRunsFromNextRaise) {
  Adder adder;
  EventController::StartListening(kEvent, Callback::Bind(&adder, &Adder::OnEvent), kPriority);

  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(adder.added.calls, 0);
  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(adder.added.calls, 1);
}

struct NestedRaiser {
  Counter* inner = nullptr;
  // Starts at -1 so that a handler that never ran differs from one that ran and saw no inner call.
  int innerCallsSeen = -1;
  void OnEvent(const std::any&) {
    EventController::TriggerEvent(kOtherEvent, {});
    // Read right after TriggerEvent returns: 1 here means the inner handler had already run and
    // was not queued for later.
    innerCallsSeen = inner->calls;
  }
};

TEST_F(EventControllerTest, NestedRaiseCompletesInsideOuterDispatch) {
  Counter inner;
  NestedRaiser outer{&inner};
  EventController::StartListening(kEvent, Callback::Bind(&outer, &NestedRaiser::OnEvent), kPriority);
  EventController::StartListening(kOtherEvent, inner.Handler(), kPriority);

  EventController::TriggerEvent(kEvent, {});
  EXPECT_EQ(outer.innerCallsSeen, 1);
  EXPECT_EQ(inner.calls, 1);
}

struct Thrower {
  int* called;
  int* threw;
  bool throws;
  void OnEvent(const std::any&) {
    ++*called;
    if (!throws) return;
    ++*threw;
    throw std::runtime_error("handler failed");
  }
};

TEST_F(EventControllerTest, HandlerExceptionReachesRaiserAndSkipsTheRest) {
  // Two throwers: whatever the order, the first one to run ends the dispatch before the second.
  int called = 0;
  int threw = 0;
  std::vector<Thrower> listeners;
  // Fill the vector before binding any element: growth moves the elements, and callbacks bound
  // earlier would point at freed memory.
  for (bool throws : {false, true, false, true, false}) listeners.push_back({&called, &threw, throws});
  for (Thrower& listener : listeners) {
    EventController::StartListening(kEvent, Callback::Bind(&listener, &Thrower::OnEvent), kPriority);
  }

  EXPECT_THROW(EventController::TriggerEvent(kEvent, {}), std::runtime_error);
  EXPECT_EQ(threw, 1);
  // At worst the three quiet listeners run first and then one thrower, 4 calls out of 5, so the
  // bound holds in any order. The exception removes no registration.
  EXPECT_LT(called, static_cast<int>(listeners.size()));
  EXPECT_EQ(EventController::ListenerCount(kEvent), listeners.size());
}

struct AtomicCounter {
  std::atomic<int> calls{0};
  // Relaxed order is enough: only the total matters, and it is read after the threads are joined.
  void OnEvent(const std::any&) { calls.fetch_add(1, std::memory_order_relaxed); }
};

TEST_F(EventControllerTest, ConcurrentRegistrationAndRaiseAreSafe) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  // A std::atomic can be neither copied nor moved, so the counters live behind unique_ptr and keep
  // their addresses while the vector grows.
  std::vector<std::unique_ptr<AtomicCounter>> counters;
  for (int i = 0; i < kThreads; ++i) counters.push_back(std::make_unique<AtomicCounter>());

  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // Takes the raw pointer by value, since i changes while the threads run. The counters outlive
    // the threads, which are joined below.
    threads.emplace_back([listener = counters[i].get()] {
      const Callback handler = Callback::Bind(listener, &AtomicCounter::OnEvent);
      for (int round = 0; round < kRounds; ++round) {
        EventController::StartListening(kEvent, handler, kPriority);
        EventController::TriggerEvent(kEvent, round);
        EventController::StopListening(kEvent, handler);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  // Each thread's own raise always sees its own registration; raises from other threads may add more.
  for (const auto& counter : counters) EXPECT_GE(counter->calls.load(), kRounds);
  EXPECT_EQ(EventController::ListenerCount(kEvent), 0u);
}

}  // namespace
