/*
 * Checks a handle that registers a listener on the event bus when built and takes the registration
 * off when it is reset, replaced by a different one or destroyed. Each test raises one event and
 * compares the listeners' call counts with the number of registrations left on the bus. Moving
 * passes the registration on and leaves the source empty. The bus is shared static state, so the
 * fixture clears it before and after each test.
 */
#include "game/core/EventSubscription.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <utility>

namespace {

constexpr EventID kEvent = EventID::EVENT_GAMEPLAY_PHASE_CHANGED;

struct Listener {
  int calls = 0;
  void OnEvent(const std::any&) { ++calls; }
  EventSubscription Subscribe() {
    return EventSubscription(kEvent, Callback::Bind(this, &Listener::OnEvent));
  }
};

class EventSubscriptionTest : public ::testing::Test {
 protected:
  void SetUp() override { EventController::Clear(); }
  void TearDown() override { EventController::Clear(); }

  static std::size_t Registered() { return EventController::ListenerCount(kEvent); }
  static void Raise() { EventController::TriggerEvent(kEvent, {}); }
};

TEST_F(EventSubscriptionTest, ListensUntilResetOrDestroyed) {
  Listener reset;
  Listener scoped;
  EventSubscription resetting = reset.Subscribe();
  // The optional lets the test destroy this handle at a chosen point. Of the three raises, the
  // first reaches both listeners, the second only scoped and the third neither.
  std::optional<EventSubscription> holding(scoped.Subscribe());
  EXPECT_EQ(Registered(), 2u);
  Raise();

  resetting.Reset();
  EXPECT_FALSE(resetting.listening());
  Raise();
  holding.reset();
  Raise();

  EXPECT_EQ(reset.calls, 1);
  EXPECT_EQ(scoped.calls, 2);
  EXPECT_EQ(Registered(), 0u);
}

TEST_F(EventSubscriptionTest, MovingHandsOverTheRegistrationAndOverwritingReleasesTheOldOne) {
  Listener first;
  Listener second;
  EventSubscription original = first.Subscribe();
  EventSubscription moved(std::move(original));
  EXPECT_FALSE(original.listening());  // NOLINT(bugprone-use-after-move): empty by contract
  original.Reset();
  EXPECT_EQ(Registered(), 1u) << "resetting the moved-from subscription leaves the registration";

  // The new subscription registers before the assignment releases the first one, so the raise
  // below reaches only second.
  moved = second.Subscribe();
  Raise();
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(Registered(), 1u);

  moved = EventSubscription();
  EXPECT_EQ(Registered(), 0u);
}

// As with StartListening and StopListening by hand: a listener that subscribes again without a
// reset (enabled twice without a disable) is called twice, and one reset removes both.
TEST_F(EventSubscriptionTest, SubscribingAgainOverAnEqualSubscriptionKeepsBothRegistrations) {
  Listener listener;
  EventSubscription subscription = listener.Subscribe();
  // The right side registers first, giving two equal registrations. StopListening for the old one
  // would remove both, so the assignment has to leave the bus alone and the count stays 2.
  subscription = listener.Subscribe();
  EXPECT_EQ(Registered(), 2u);
  Raise();
  EXPECT_EQ(listener.calls, 2);

  subscription.Reset();
  EXPECT_EQ(Registered(), 0u);
}

TEST_F(EventSubscriptionTest, OutlivingTheBusRegistrationsIsHarmless) {
  Listener gone;
  Listener later;
  EventSubscription subscription = gone.Subscribe();
  EventController::Clear();
  EventSubscription other = later.Subscribe();

  // Clear has already dropped this registration, so the reset finds nothing to remove and must not
  // touch later's.
  subscription.Reset();
  Raise();
  EXPECT_EQ(gone.calls, 0);
  EXPECT_EQ(later.calls, 1);
  EXPECT_EQ(Registered(), 1u);
}

// Resets itself and the other one the first time it runs.
struct Resetter {
  int calls = 0;
  EventSubscription self;
  EventSubscription* other = nullptr;
  void OnEvent(const std::any&) {
    ++calls;
    self.Reset();
    if (other != nullptr) other->Reset();
  }
};

TEST_F(EventSubscriptionTest, ResetDuringARaiseCountsFromTheNextRaise) {
  Resetter first;
  Resetter second;
  Listener bystander;
  // Bound only once the object exists at its final address, because the callback and the other
  // pointers below refer to it.
  first.self = EventSubscription(kEvent, Callback::Bind(&first, &Resetter::OnEvent));
  second.self = EventSubscription(kEvent, Callback::Bind(&second, &Resetter::OnEvent));
  first.other = &second.self;
  second.other = &first.self;
  EventSubscription watching = bystander.Subscribe();

  Raise();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1) << "whichever ran first took the other off after the raise had begun";
  EXPECT_EQ(Registered(), 1u);
  Raise();
  EXPECT_EQ(first.calls + second.calls, 2);
  EXPECT_EQ(bystander.calls, 2);
}

}  // namespace
