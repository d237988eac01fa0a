/*
 * Drives the engine's Touch with scripted fingers and checks what its listeners receive, in which
 * frame and in which units. An InputScript queues events for coming frames, each step delivers
 * those that are due, and a Recorder turns the resulting finger events into a list that is
 * compared with the expected one. Touch must exist in the world before a Recorder is made; in most
 * tests the script provides it. The tests also cover playing delivered events back into a second
 * world, and the UI pointer that follows a finger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/Touch.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Finger;
using engine::InputScript;
using engine::Touch;
using engine::TouchSpace;
using engine::Vec2;

// One finger event with both positions and its frame; the defaulted comparison is exact in every
// field.
struct Seen {
  char phase;  // 'd'own, 'm'ove, 'u'p
  int finger;
  Vec2 screen;
  Vec2 canvas;
  int frame;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.phase << seen.finger << " screen " << seen.screen.x << "," << seen.screen.y << " canvas "
             << seen.canvas.x << "," << seen.canvas.y << " frame " << seen.frame;
}

// Records every finger event of a world's touch input.
struct Recorder {
  // GetSubsystem's result is dereferenced at once, so the world must already have a Touch: make
  // the InputScript first or add the subsystem by hand.
  explicit Recorder(kelvora_test::TestWorld& recorded)
      : test(recorded), touch(*recorded.world().GetSubsystem<Touch>()) {
    // Builds one listener per phase. The inner lambda copies phase and this, so it outlives this
    // local, but the Recorder itself must stay in place.
    auto record = [this](char phase) {
      return [this, phase](const Finger& finger) {
        seen.push_back(Seen{phase, finger.index, finger.screenPosition, finger.canvasPosition,
                            this->test.time().frameCount()});
      };
    };
    touch.fingerDown().Add(record('d'));
    touch.fingerMoved().Add(record('m'));
    touch.fingerUp().Add(record('u'));
  }
  kelvora_test::TestWorld& test;
  Touch& touch;
  std::vector<Seen> seen;
};

TEST(Touch, ScriptedFingersArriveFrameByFrameInScreenAndCanvasUnits) {
  kelvora_test::TestWorld test;
  // Half the canvas' size: one output pixel is two canvas units.
  test.world().AddSubsystem<engine::Renderer>(
      std::make_unique<engine::HeadlessRenderBackend>(engine::PixelSize{540, 960}));
  // The script starts at frame 1, so each Wait(1) below moves its next events on to frame 2 and
  // then frame 3.
  InputScript script(test.world());
  Recorder recorder(test);
  Touch& touch = recorder.touch;

  script.Down(0, {100.0f, 200.0f})
      .Wait(1)
      .Move(0, {110.0f, 220.0f})
      .DownOnCanvas(1, {400.0f, 800.0f})
      .Wait(1)
      .Up(0, {120.0f, 240.0f})
      .UpOnCanvas(1, {500.0f, 900.0f});
  // Two presses, one move and two releases are queued, and none is delivered until a step.
  EXPECT_EQ(touch.pendingCount(), 5u);
  EXPECT_TRUE(recorder.seen.empty()) << "nothing arrives before a frame begins";

  test.Step();
  ASSERT_EQ(touch.fingers().size(), 1u);
  EXPECT_TRUE(touch.IsFingerDown(0));
  EXPECT_FALSE(touch.IsFingerDown(1));

  test.Step();
  ASSERT_EQ(touch.fingers().size(), 2u);
  EXPECT_EQ(touch.fingers()[0].screenPosition, (Vec2{110.0f, 220.0f}));
  EXPECT_EQ(touch.fingers()[1].canvasPosition, (Vec2{400.0f, 800.0f}));
  // The place of the press is kept while the current position moves on, here from 100, 200 to 110,
  // 220.
  EXPECT_EQ(touch.GetFinger(0)->downScreenPosition, (Vec2{100.0f, 200.0f}));

  test.Step();
  EXPECT_TRUE(touch.fingers().empty());
  // Either unit can be the one given: finger 1's canvas 400, 800 is halved to screen 200, 400,
  // while finger 0's screen 100, 200 doubles to canvas 200, 400.
  const std::vector<Seen> expected{
      {'d', 0, {100.0f, 200.0f}, {200.0f, 400.0f}, 1}, {'m', 0, {110.0f, 220.0f}, {220.0f, 440.0f}, 2},
      {'d', 1, {200.0f, 400.0f}, {400.0f, 800.0f}, 2}, {'u', 0, {120.0f, 240.0f}, {240.0f, 480.0f}, 3},
      {'u', 1, {250.0f, 450.0f}, {500.0f, 900.0f}, 3},
  };
  EXPECT_EQ(recorder.seen, expected);
  EXPECT_EQ(touch.pendingCount(), 0u);
}

TEST(Touch, EventsAreReadInOrderEvenWithinOneFrame) {
  kelvora_test::TestWorld test;  // no renderer: screen and canvas positions are the same
  InputScript script(test.world());
  Recorder recorder(test);
  Touch& touch = recorder.touch;

  // A tap held for no frame at all, scheduled for frame 3; then stray events that must not count.
  script.At(3).Tap(0, {5.0f, 6.0f}, TouchSpace::Screen, 0);
  // Finger 2 was never pressed, so neither its move nor its release may reach the finger
  // listeners.
  script.Move(2, {1.0f, 1.0f}).Up(2, {1.0f, 1.0f});
  // A second press of a finger that is already down moves it.
  script.Wait(1).Down(1, {7.0f, 8.0f}).Down(1, {9.0f, 9.0f});
  // Two steps end at frame 2, one short of the script's first event.
  test.Step(2);
  EXPECT_TRUE(recorder.seen.empty()) << "the script waits for its frame";
  test.Step();
  EXPECT_FALSE(touch.IsFingerDown(0)) << "pressed and released within the frame";
  test.Step();
  EXPECT_TRUE(touch.IsFingerDown(1));

  const std::vector<Seen> expected{
      {'d', 0, {5.0f, 6.0f}, {5.0f, 6.0f}, 3},
      {'u', 0, {5.0f, 6.0f}, {5.0f, 6.0f}, 3},
      {'d', 1, {7.0f, 8.0f}, {7.0f, 8.0f}, 4},
      {'m', 1, {9.0f, 9.0f}, {9.0f, 9.0f}, 4},
  };
  EXPECT_EQ(recorder.seen, expected);
}

// Each event is reported as it is delivered, with the frame it is delivered in and exactly as it
// was queued (its own space, also one that changes nothing); queued again at those frames into a
// fresh world, the events make the same fingers at the same frames.
TEST(Touch, DeliveredEventsCarryTheirFrameAndPlayBackTheSameFingers) {
  // The event in its own space plus its frame is just what Queue takes, so a list of these is a
  // complete recording.
  struct Delivered {
    engine::TouchEvent event;
    int frame;
  };
  auto withRenderer = [](kelvora_test::TestWorld& test) {
    test.world().AddSubsystem<engine::Renderer>(
        std::make_unique<engine::HeadlessRenderBackend>(engine::PixelSize{540, 960}));
  };
  kelvora_test::TestWorld recorded;
  withRenderer(recorded);
  InputScript script(recorded.world());
  Recorder original(recorded);
  std::vector<Delivered> delivered;
  // Records at the level of raw events, below the finger events that the Recorder sees.
  original.touch.delivered().Add([&](const engine::TouchEvent& event) {
    delivered.push_back({event, recorded.time().frameCount()});
  });
  // A listener's own event goes to the frame after.
  original.touch.fingerUp().Add([&](const Finger& finger) {
    // Finger 0 is released in frame 5, so this press of finger 3 arrives in frame 6.
    if (finger.index == 0)
      original.touch.Queue({engine::TouchPhase::Down, 3, {1.0f, 2.0f}, TouchSpace::Screen});
  });
  // The first two events fall in frame 2, the canvas move in frame 3 and the release below in
  // frame 5.
  script.At(2).Down(0, {100.0f, 200.0f}).Move(4, {9.0f, 9.0f}).Wait(1).MoveOnCanvas(0, {300.0f, 500.0f});
  script.Wait(2).Up(0, {120.0f, 240.0f});
  recorded.Step(8);

  // Four scripted events and the press queued by the listener.
  ASSERT_EQ(delivered.size(), 5u);
  const int frames[] = {2, 2, 3, 5, 6};
  for (std::size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i].frame, frames[i]) << i;
  EXPECT_EQ(delivered[1].event.finger, 4) << "a move of a finger never pressed is delivered too";
  EXPECT_EQ(delivered[2].event.space, TouchSpace::Canvas);
  EXPECT_EQ(delivered[2].event.position, (Vec2{300.0f, 500.0f}));
  EXPECT_EQ(delivered[3].event.phase, engine::TouchPhase::Up);

  kelvora_test::TestWorld replayed;
  withRenderer(replayed);
  // No InputScript is made in this world, so Touch is added by hand before the Recorder looks it
  // up.
  replayed.world().AddSubsystem<Touch>();
  Recorder again(replayed);
  // Finger 3's press is part of the recording, so this world needs no listener that queues it
  // again.
  for (const Delivered& d : delivered) again.touch.Queue(d.event, d.frame);
  replayed.Step(8);
  EXPECT_EQ(again.seen, original.seen);
  // One fewer than the deliveries: the move of finger 4 is delivered but changes no finger.
  EXPECT_EQ(again.seen.size(), 4u);
}

TEST(Touch, DragStepsAlongTheLineAndThePointerFollowsTheFinger) {
  kelvora_test::TestWorld test;
  engine::UiRaycaster& raycaster = test.world().AddSubsystem<engine::UiRaycaster>();
  InputScript script(test.world());
  Recorder recorder(test);
  bool pointerAtRelease = false;
  // Runs while the release is being delivered, the only time to see the pointer at its last place;
  // the flag starts false, so a listener never called fails the test too.
  recorder.touch.fingerUp().Add([&](const Finger& finger) {
    pointerAtRelease = raycaster.hasPointer() && raycaster.pointerPosition() == finger.canvasPosition;
  });

  // Press in frame 1, four moves of 10, 5 each in frames 2 to 5, release in frame 6.
  script.Drag(0, {0.0f, 0.0f}, {40.0f, 20.0f}, 4);
  EXPECT_EQ(script.nextEventFrame(), 6);
  test.Step(3);
  EXPECT_TRUE(raycaster.hasPointer());
  EXPECT_EQ(raycaster.pointerPosition(), (Vec2{20.0f, 10.0f}));
  test.Step(3);
  EXPECT_TRUE(pointerAtRelease) << "release listeners still see where the finger was";
  EXPECT_FALSE(raycaster.hasPointer()) << "no finger, no pointer";

  // The end point appears twice, once for the last move and once for the release.
  std::vector<Vec2> path;
  for (const Seen& seen : recorder.seen) path.push_back(seen.screen);
  const std::vector<Vec2> expected{{0.0f, 0.0f},   {10.0f, 5.0f},  {20.0f, 10.0f},
                                   {30.0f, 15.0f}, {40.0f, 20.0f}, {40.0f, 20.0f}};
  EXPECT_EQ(path, expected);
  EXPECT_EQ(recorder.seen.back().phase, 'u');
  EXPECT_EQ(recorder.seen.back().frame, 6);
}

}  // namespace
