/*
 * Feeds SDL mouse, touch and focus events to the sink and checks which finger events come out of
 * the engine's Touch. Each call to Feed hands over a batch, steps one frame and returns the down,
 * move and up events of that frame in the order they were raised. Mouse events carry pixels and
 * touch events carry fractions of the window, so the scene has a renderer whose output size turns
 * both into the same screen units. Finger indices and the set of pointers that are down carry over
 * from one Feed to the next within a scene.
 */
#include <gtest/gtest.h>

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/platform/SdlTouchInput.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Finger;
using engine::Touch;
using engine::Vec2;

// The default which stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID marks the event as
// SDL's mouse copy of a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// x and y are fractions of the window from 0 to 1. The finger is known by touchId and fingerId
// together, since two devices may use the same fingerId.
SDL_Event TouchFinger(Uint32 type, SDL_TouchID touchId, SDL_FingerID fingerId, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = touchId;
  event.tfinger.fingerId = fingerId;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event FocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return event;
}

// One finger event as a listener saw it. The defaulted comparison is exact, floats included, so
// the inputs are chosen to scale to the expected values without a tolerance.
struct Seen {
  char phase;
  int finger;
  Vec2 screen;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Lets gtest print readable values when two lists differ.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.phase << seen.finger << " at " << seen.screen.x << "," << seen.screen.y;
}

// The window's path without a window: a world with a 540 x 960 output and SDL events handed to
// the sink as the application would hand them over.
struct SdlScene {
  SdlScene()
      : renderer(test.world().AddSubsystem<engine::Renderer>(
            std::make_unique<engine::HeadlessRenderBackend>(engine::PixelSize{540, 960}))),
        touch(test.world().AddSubsystem<Touch>()),
        sink(touch, renderer) {
    // The listeners capture this and append to seen, so a scene must stay where it was built and
    // not be copied or moved.
    touch.fingerDown().Add([this](const Finger& f) { seen.push_back({'d', f.index, f.screenPosition}); });
    touch.fingerMoved().Add([this](const Finger& f) { seen.push_back({'m', f.index, f.screenPosition}); });
    touch.fingerUp().Add([this](const Finger& f) { seen.push_back({'u', f.index, f.screenPosition}); });
  }
  // Feeds the events and runs the frame that reads them.
  std::vector<Seen> Feed(const std::vector<SDL_Event>& events) {
    // Clearing first means a call returns its own frame's events only; the result is a copy, so a
    // later Feed does not change it.
    seen.clear();
    for (const SDL_Event& event : events) sink.OnSdlEvent(event);
    test.Step();
    return seen;
  }

  // The world comes first, as the references below point into it and the sink needs both of them.
  kelvora_test::TestWorld test;
  engine::Renderer& renderer;
  Touch& touch;
  engine::SdlTouchInput sink;
  std::vector<Seen> seen;
};

TEST(SdlTouchInput, TheLeftMouseButtonIsFingerZero) {
  SdlScene scene;
  // Eight events leave four: motion before the press and after the release is outside the touch,
  // and the right button neither adds a finger nor lifts the one that is down.
  const std::vector<Seen> seen = scene.Feed({
      MouseMotion(10, 10),  // hovering is not touching
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50),
      MouseMotion(120, 60),
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 60),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 120, 60),
      MouseMotion(125, 65),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 70),
      MouseMotion(140, 80),
  });
  const std::vector<Seen> expected{
      {'d', 0, {100.0f, 50.0f}},
      {'m', 0, {120.0f, 60.0f}},
      {'m', 0, {125.0f, 65.0f}},
      {'u', 0, {130.0f, 70.0f}},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(scene.sink.pointersDown(), 0u);
}

TEST(SdlTouchInput, TouchesTakeTheLowestFreeFingerAndScaleToTheOutput) {
  SdlScene scene;
  // On the 540 x 960 output 0.5 and 0.25 become 270 and 240, and 0.1 and 0.1 become 54 and 96.
  EXPECT_EQ(
      scene.Feed({
          TouchFinger(SDL_FINGERDOWN, 7, 100, 0.5f, 0.25f),
          TouchFinger(SDL_FINGERDOWN, 7, 101, 0.1f, 0.1f),
          TouchFinger(SDL_FINGERMOTION, 7, 100, 1.0f, 0.5f),
      }),
      (std::vector<Seen>{{'d', 0, {270.0f, 240.0f}}, {'d', 1, {54.0f, 96.0f}}, {'m', 0, {540.0f, 480.0f}}}));
  // The first finger goes; the next pointer down, touch or mouse, takes its index.
  EXPECT_EQ(
      scene.Feed({
          TouchFinger(SDL_FINGERUP, 7, 100, 1.0f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40),
          TouchFinger(SDL_FINGERDOWN, 8, 100, 0.0f, 1.0f),
          TouchFinger(SDL_FINGERUP, 9, 5, 0.0f, 0.0f),  // never went down
      }),
      (std::vector<Seen>{{'u', 0, {540.0f, 480.0f}}, {'d', 0, {30.0f, 40.0f}}, {'d', 2, {0.0f, 960.0f}}}));
  // Finger 0 is now the mouse, 1 is still touch 101 of device 7, and 2 is touch 100 of device 8,
  // which shares only its fingerId with the touch that was lifted.
  EXPECT_EQ(scene.touch.fingers().size(), 3u);
  // A window that loses the focus loses its fingers.
  EXPECT_EQ(scene.Feed({FocusLost()}).size(), 3u);
  EXPECT_TRUE(scene.touch.fingers().empty());
}

TEST(SdlTouchInput, CopiesOfOnePointerKindAsTheOtherAreDropped) {
  SdlScene scene;
  // Hints hold for the whole process, so this one is reset after the feed to keep it from reaching
  // other tests.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  // With the hint on SDL repeats the mouse as a touch; and touches come with mouse copies.
  const std::vector<Seen> seen = scene.Feed({
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100),
      TouchFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 100.0f / 540.0f, 100.0f / 960.0f),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100),
      TouchFinger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 100.0f / 540.0f, 100.0f / 960.0f),
      TouchFinger(SDL_FINGERDOWN, 3, 1, 0.5f, 0.5f),
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID),
      MouseMotion(280, 490, SDL_TOUCH_MOUSEID),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 280, 490, SDL_TOUCH_MOUSEID),
      TouchFinger(SDL_FINGERUP, 3, 1, 0.5f, 0.5f),
  });
  SDL_ResetHint(SDL_HINT_MOUSE_TOUCH_EVENTS);
  // Of nine events the real mouse pair and the real touch pair remain. A copy let through would
  // show as an extra finger, or as a move to 280, 490.
  const std::vector<Seen> expected{
      {'d', 0, {100.0f, 100.0f}},
      {'u', 0, {100.0f, 100.0f}},
      {'d', 0, {270.0f, 480.0f}},
      {'u', 0, {270.0f, 480.0f}},
  };
  EXPECT_EQ(seen, expected);
}

}  // namespace
