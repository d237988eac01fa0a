/*
 * Runs coroutine routines on a component in a test world and checks in which frame each part
 * happens. Routines append "what@frame" entries to a shared list, so one comparison covers both
 * order and timing. StartRoutine runs a routine up to its first wait, and later parts run as the
 * test steps frames. The tests cover time, frame and condition waits, nesting, exceptions,
 * stopping and delayed calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Component;
using engine::Routine;

// A component whose routines write what happened, with the frame number, into a list.
class Runner : public Component {
 public:
  std::vector<std::string> events;

  void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(time().frameCount())); }

  Routine Seconds(float seconds) {
    Mark("begin");
    co_await engine::WaitSeconds(seconds);
    Mark("end");
  }
  Routine RealSeconds(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    Mark("real");
  }
  Routine Frames(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    Mark("frames");
  }
  Routine EndOfFrameThenNext() {
    co_await engine::EndOfFrame{};
    Mark("eof");
    co_await engine::EndOfFrame{};
    Mark("eof");
  }
  // The routine keeps a reference, not a copy, so the caller's variable must live until the
  // routine has ended.
  Routine Until(const bool& flag) {
    co_await engine::WaitUntil([&flag] { return flag; });
    Mark("until");
  }
  Routine Inner() {
    co_await engine::NextFrame{};
    Mark("inner");
  }
  Routine Outer() {
    co_await Inner();
    Mark("outer");
    co_await Inner();
    Mark("outer");
  }
  Routine Throwing() {
    // Waiting first makes the exception come out of a resumed frame and not out of StartRoutine.
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  }
  Routine CatchesNested() {
    try {
      co_await Throwing();
    } catch (const std::runtime_error&) {
      Mark("caught");
    }
  }
  Routine Immediate() {
    Mark("immediate");
    // Without this statement the function would not be a coroutine, as it has no wait.
    co_return;
  }
  Routine DisablesItself() {
    co_await engine::NextFrame{};
    SetEnabled(false);
    Mark("after-disable");  // runs up to the next wait
    co_await engine::NextFrame{};
    Mark("never");
  }
};

struct RoutineTest : ::testing::Test {
  // Each frame lasts 0.1 s. The world is declared before runner because runner refers to an object
  // made in it.
  kelvora_test::TestWorld test{0.1f};
  Runner& runner = test.CreateObject("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, StartsAtOnceAndResumesAfterScaledSeconds) {
  runner.StartRoutine(runner.Seconds(0.3f));
  EXPECT_EQ(runner.events, (std::vector<std::string>{"begin@0"}));
  // Two frames make 0.2 s, short of the 0.3 s asked for; the third frame ends the wait.
  test.Step(2);
  EXPECT_EQ(runner.events.size(), 1u);
  test.Step();
  EXPECT_EQ(runner.events.back(), "end@3");
  EXPECT_EQ(test.world().routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroButRealWaitsDoNot) {
  runner.StartRoutine(runner.Seconds(0.2f));
  runner.StartRoutine(runner.RealSeconds(0.2f));
  test.time().SetTimeScale(0.0f);
  // The real wait ends in frame 2, while the scaled one has gained nothing by frame 10. It still
  // needs its full 0.2 s, two more frames, and so ends in frame 12.
  test.Step(10);
  EXPECT_EQ(runner.events, (std::vector<std::string>{"begin@0", "real@2"}));
  test.time().SetTimeScale(1.0f);
  test.Step(2);
  EXPECT_EQ(runner.events.back(), "end@12");
}

TEST_F(RoutineTest, FrameWaitsAndConditions) {
  bool flag = false;
  runner.StartRoutine(runner.Frames(3));
  runner.StartRoutine(runner.Until(flag));
  runner.StartRoutine(runner.EndOfFrameThenNext());
  runner.StartRoutine(runner.Immediate());
  // The second end-of-frame wait begins at the end of frame 1 and lasts until the end of frame 2.
  // The flag is still false through frame 4, so "until" can first appear in frame 5.
  test.Step(4);
  flag = true;
  test.Step();
  EXPECT_EQ(runner.events,
            (std::vector<std::string>{"immediate@0", "eof@1", "eof@2", "frames@3", "until@5"}));
}

TEST_F(RoutineTest, NestedRoutinesRunToCompletionFirst) {
  runner.StartRoutine(runner.Outer());
  // The parent goes on in the same frame in which its child ends, and the next child starts at
  // once. Two waits therefore take two frames, and the third step adds nothing.
  test.Step(3);
  EXPECT_EQ(runner.events, (std::vector<std::string>{"inner@1", "outer@1", "inner@2", "outer@2"}));
}

TEST_F(RoutineTest, ExceptionsReachTheParentOrTheLog) {
  engine::LogCapture log;
  runner.StartRoutine(runner.CatchesNested());
  runner.StartRoutine(runner.Throwing());
  // Both routines throw in frame 1. One has a parent that catches; the other has none, so its
  // exception is logged.
  test.Step(2);
  EXPECT_EQ(runner.events, (std::vector<std::string>{"caught@1"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Routine ended by an exception: boom"));
  EXPECT_EQ(test.world().routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, StopWhenDisabledOrDestroyed) {
  runner.StartRoutine(runner.Frames(5));
  runner.SetEnabled(false);
  // Checked without a step: disabling drops the routine at once.
  EXPECT_EQ(test.world().routines().ActiveCount(), 0u);
  test.Step(6);
  EXPECT_TRUE(runner.events.empty());

  engine::LogCapture log;
  EXPECT_FALSE(runner.StartRoutine(runner.Frames(1))) << "a disabled component cannot start routines";
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);

  runner.SetEnabled(true);
  runner.StartRoutine(runner.Frames(5));
  engine::Destroy(runner.gameObject());
  // One step is too few for a five-frame routine to finish, so a count of zero comes from the
  // destruction.
  test.Step();
  EXPECT_EQ(test.world().routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDisablesItsOwnerRunsToItsNextWaitOnly) {
  runner.StartRoutine(runner.DisablesItself());
  test.Step(3);
  EXPECT_EQ(runner.events, (std::vector<std::string>{"after-disable@1"}));
  EXPECT_EQ(test.world().routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineAndNamedDelayedCalls) {
  const engine::RoutineHandle handle = runner.StartRoutine(runner.Frames(2));
  runner.StopRoutine(handle);
  int calls = 0;
  runner.Invoke("tick", 0.25f, [&] { ++calls; });
  // Adding 100 makes a wrongly run cancelled call show up in the total.
  runner.Invoke("cancelled", 0.25f, [&] { calls += 100; });
  EXPECT_TRUE(runner.IsInvoking("tick"));
  runner.CancelInvoke("cancelled");
  EXPECT_FALSE(runner.IsInvoking("cancelled"));
  // The delay of 0.25 s is passed in the third frame, at 0.3 s.
  test.Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(runner.IsInvoking("tick"));
  EXPECT_TRUE(runner.events.empty());
}

}  // namespace
