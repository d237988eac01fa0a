/*
 * Checks that a connection owns one listener on a signal or event and takes it off when reset,
 * overwritten or destroyed. Handlers count their calls or record values, so an Invoke shows who is
 * still listening. The tests then cover the awkward orders: a signal that goes before its
 * connections, a reset in the middle of an invocation, and a handler that owns its own connection.
 * The last one repeats the idea for events, which keep persistent and runtime listeners apart.
 */
#include "engine/core/Connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"

namespace {

using engine::Connection;
using engine::ListenerEvent;
using engine::Signal;

TEST(Connection, ListensUntilResetOrDestroyed) {
  Signal<int> signal;
  std::vector<int> heard;
  Connection reset = signal.Connect([&](int value) { heard.push_back(value); });
  // Records the negated value, so one list shows which of the two listeners heard what.
  std::optional<Connection> scoped = signal.Connect([&](int value) { heard.push_back(-value); });
  signal.Invoke(1);
  EXPECT_TRUE(reset.connected());

  reset.Reset();
  EXPECT_FALSE(reset.connected());
  signal.Invoke(2);
  scoped.reset();
  signal.Invoke(3);

  // The 1 reaches both listeners, the 2 only the scoped one, and the 3 nobody.
  EXPECT_EQ(heard, (std::vector<int>{1, -1, -2}));
  EXPECT_TRUE(signal.empty());
  reset.Reset();  // a second reset finds nothing to take off
  EXPECT_TRUE(signal.empty());
}

TEST(Connection, MovingHandsOverTheListenerAndOverwritingReleasesTheOldOne) {
  Signal<> signal;
  int first = 0;
  int second = 0;
  Connection original = signal.Connect([&] { ++first; });

  Connection moved(std::move(original));
  EXPECT_FALSE(original.connected());  // NOLINT(bugprone-use-after-move): empty by contract
  original.Reset();
  signal.Invoke();
  EXPECT_EQ(first, 1) << "resetting the moved-from connection leaves the listener on";

  // The new listener is connected before the assignment releases the old one; the size of 1 below
  // shows that they do not both stay.
  moved = signal.Connect([&] { ++second; });
  signal.Invoke();
  EXPECT_EQ(first, 1) << "overwritten, the old listener is off";
  EXPECT_EQ(second, 1);
  EXPECT_EQ(signal.size(), 1u);

  Connection assigned;
  assigned = std::move(moved);
  signal.Invoke();
  EXPECT_EQ(second, 2);
  EXPECT_EQ(signal.size(), 1u);
}

TEST(Connection, OutlivingTheSignalOrItsClearIsHarmless) {
  // Declared outside the block so that they outlive the signal, whose end must leave them
  // disconnected and safe to reset.
  Connection cleared;
  Connection outliving;
  {
    Signal<> signal;
    cleared = signal.Connect([] {});
    signal.Clear();
    EXPECT_FALSE(cleared.connected());
    cleared.Reset();
    outliving = signal.Connect([] {});
    EXPECT_TRUE(outliving.connected());
  }
  EXPECT_FALSE(outliving.connected());
  outliving.Reset();
}

TEST(Connection, ResetDuringAnInvocationCountsFromTheNextOne) {
  Signal<> signal;
  int selfCalls = 0;
  int otherCalls = 0;
  Connection self;
  Connection other;
  // Runs first and takes off both listeners while the signal is still going through them; the
  // second must still get this call, but not the next.
  self = signal.Connect([&] {
    ++selfCalls;
    self.Reset();
    other.Reset();
  });
  other = signal.Connect([&] { ++otherCalls; });

  signal.Invoke();
  signal.Invoke();
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(otherCalls, 1) << "taken off after the invocation had begun, it still ran in it";
  EXPECT_TRUE(signal.empty());
}

TEST(Connection, AHandlerHoldingItsOwnConnectionCanBeDroppedAnyWay) {
  // The handler owns the connection that takes it off: dropping it re-enters the list.
  struct Case {
    const char* name;
    void (*drop)(Signal<>& signal);  // before the signal goes at the end of its scope
  };
  const Case cases[] = {
      {"cleared", [](Signal<>& signal) { signal.Clear(); }},
      {"the signal destroyed", [](Signal<>&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Connection other;
    {
      Signal<> signal;
      // The handler captures this pointer and the signal holds the handler, so the connection ends
      // up owned by the very listener it refers to.
      auto own = std::make_shared<Connection>();
      *own = signal.Connect([own] {});
      other = signal.Connect([] {});
      // Gives up the test's share, so that dropping the handler destroys the connection too, in
      // the middle of the signal's own clean-up.
      own.reset();
      c.drop(signal);
    }
    EXPECT_FALSE(other.connected());
  }
}

TEST(ListenerEvent, ConnectedListenersOfEitherKindGoWithTheirConnection) {
  ListenerEvent<> event;
  int persistent = 0;
  int runtime = 0;
  Connection authored = event.ConnectPersistent([&] { ++persistent; });
  Connection added = event.Connect([&] { ++runtime; });
  event.Invoke();

  event.RemoveAllListeners();
  EXPECT_TRUE(authored.connected()) << "clearing code listeners keeps the persistent kind";
  EXPECT_FALSE(added.connected());
  // Its listener is already gone, so this reset must change nothing, least of all the persistent
  // listener.
  added.Reset();
  event.Invoke();
  // The persistent listener heard both invocations, the runtime one only the first.
  EXPECT_EQ(persistent, 2);
  EXPECT_EQ(runtime, 1);

  authored.Reset();
  EXPECT_EQ(event.PersistentListenerCount(), 0u);
}

}  // namespace
