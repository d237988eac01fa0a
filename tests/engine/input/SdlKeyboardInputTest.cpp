/*
 * Turns hand-built SDL key and window events into the engine's key states and checks what a frame
 * then sees. A batch of events goes through the SDL sink into the world's Keyboard, one frame is
 * stepped, and the tests read the Keyboard for that frame. The sink also keeps its own count of
 * held keys, checked beside the keyboard's state because dropped events, repeats and a lost focus
 * must leave the two in agreement.
 */
#include <gtest/gtest.h>

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <vector>

#include "engine/input/Keyboard.h"
#include "engine/platform/SdlKeyboardInput.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Key;
using engine::Keyboard;

// Only the scancode names the key; the layout-dependent sym stays zero, so these tests pass only
// if keys are told apart by scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event FocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return event;
}

// The window's path without a window: SDL events handed to the sink as the application would
// hand them over, each batch read by the frame that follows it.
struct SdlKeys {
  SdlKeys() : keyboard(test.world().AddSubsystem<Keyboard>()), sink(keyboard) {}
  // The whole batch goes in before the one step, so a focus loss and a release in the same call
  // meet in the same frame.
  void Feed(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events) sink.OnSdlEvent(event);
    test.Step();
  }

  // Declared first because members are initialised in this order: keyboard refers into this world,
  // and sink is built on keyboard.
  kelvora_test::TestWorld test;
  Keyboard& keyboard;
  engine::SdlKeyboardInput sink;
};

TEST(SdlKeyboardInput, KeysAreReadByScancodeAndOthersAreDropped) {
  struct Case {
    SDL_Scancode scancode;
    Key key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
      {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
      {SDL_SCANCODE_ESCAPE, Key::Escape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    // A new world for each row, so no key state carries over from the key before.
    SdlKeys keys;
    keys.Feed({KeyEvent(SDL_KEYDOWN, c.scancode)});
    EXPECT_TRUE(keys.keyboard.GetKeyDown(c.key));
    EXPECT_TRUE(keys.keyboard.GetKey(c.key));
    keys.Feed({KeyEvent(SDL_KEYUP, c.scancode)});
    EXPECT_TRUE(keys.keyboard.GetKeyUp(c.key));
    EXPECT_FALSE(keys.keyboard.GetKey(c.key));
  }

  // The main keyboard's minus and plus are other keys.
  SdlKeys keys;
  keys.Feed({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_MINUS), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_EQUALS),
             KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A)});
  EXPECT_EQ(keys.sink.keysDown(), 0u);
  EXPECT_EQ(keys.keyboard.pendingCount(), 0u);
  EXPECT_FALSE(keys.keyboard.GetKey(Key::KeypadMinus));
  EXPECT_FALSE(keys.keyboard.GetKey(Key::KeypadPlus));
}

TEST(SdlKeyboardInput, RepeatsAreNoPressesAndLosingTheFocusReleasesEveryKey) {
  SdlKeys keys;
  keys.Feed({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_PLUS), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_PLUS, 1)});
  EXPECT_TRUE(keys.keyboard.GetKeyDown(Key::KeypadPlus));
  // Plus has been held since the last frame, so its repeats give no second GetKeyDown, while minus
  // is pressed for the first time; that makes two keys held.
  keys.Feed({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_PLUS, 1), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_PLUS, 1),
             KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_MINUS)});
  EXPECT_FALSE(keys.keyboard.GetKeyDown(Key::KeypadPlus)) << "held, repeating";
  EXPECT_TRUE(keys.keyboard.GetKey(Key::KeypadPlus));
  EXPECT_TRUE(keys.keyboard.GetKeyDown(Key::KeypadMinus));
  EXPECT_EQ(keys.sink.keysDown(), 2u);

  // Their releases would reach another window, so losing the focus releases both; a release
  // after that, and repeats once the focus is back, change nothing.
  keys.Feed({FocusLost(), KeyEvent(SDL_KEYUP, SDL_SCANCODE_KP_PLUS)});
  EXPECT_EQ(keys.sink.keysDown(), 0u);
  EXPECT_TRUE(keys.keyboard.GetKeyUp(Key::KeypadPlus));
  EXPECT_TRUE(keys.keyboard.GetKeyUp(Key::KeypadMinus));
  EXPECT_FALSE(keys.keyboard.GetKey(Key::KeypadPlus));
  EXPECT_FALSE(keys.keyboard.GetKey(Key::KeypadMinus));
  // The focus loss already let go of minus, so an event flagged as a repeat must not bring it down
  // again.
  keys.Feed({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_MINUS, 1)});
  EXPECT_FALSE(keys.keyboard.GetKey(Key::KeypadMinus));
}

}  // namespace
