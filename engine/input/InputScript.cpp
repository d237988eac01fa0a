/*
 * Turns chained calls into touch and key events stamped with a frame number, and queues them in
 * the world's Touch and Keyboard. frame_ is the cursor both share: each Add moves it up to
 * nextEventFrame() and leaves it there, so events added with no wait between them land in one
 * frame. The script holds references, so the world must outlive it.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {

Touch& TouchOf(World& world) {
  if (Touch* touch = world.GetSubsystem<Touch>()) return *touch;
  return world.AddSubsystem<Touch>();
}

Keyboard& KeyboardOf(World& world) {
  if (Keyboard* keyboard = world.GetSubsystem<Keyboard>()) return *keyboard;
  return world.AddSubsystem<Keyboard>();
}

}  // namespace

InputScript::InputScript(World& world)
    : world_(world), touch_(TouchOf(world)), keyboard_(KeyboardOf(world)) {}

int InputScript::nextEventFrame() const {
  // A frame that has begun already cannot take events any more.
  return std::max(frame_, world_.time().frameCount() + 1);
}

InputScript& InputScript::Add(TouchPhase phase, int finger, Vec2 position, TouchSpace space) {
  frame_ = nextEventFrame();
  touch_.Queue(TouchEvent{phase, finger, position, space}, frame_);
  return *this;
}

InputScript& InputScript::Add(KeyPhase phase, Key key) {
  frame_ = nextEventFrame();
  keyboard_.Queue(KeyEvent{phase, key}, frame_);
  return *this;
}

InputScript& InputScript::Wait(int frames) {
  // With frame 10 running and a fresh cursor, Wait(2) gives 11 + 2, so the next event goes to
  // frame 13.
  frame_ = nextEventFrame() + std::max(frames, 0);
  return *this;
}

InputScript& InputScript::At(int frame) {
  frame_ = frame;
  return *this;
}

InputScript& InputScript::Tap(int finger, Vec2 position, TouchSpace space, int holdFrames) {
  Add(TouchPhase::Down, finger, position, space);
  Wait(holdFrames);
  return Add(TouchPhase::Up, finger, position, space);
}

InputScript& InputScript::Press(Key key, int holdFrames) {
  Add(KeyPhase::Down, key);
  Wait(holdFrames);
  return Add(KeyPhase::Up, key);
}

InputScript& InputScript::Drag(int finger, Vec2 from, Vec2 to, int steps, TouchSpace space) {
  Add(TouchPhase::Down, finger, from, space);
  // Four steps give t = 0.25, 0.5, 0.75 and 1; with zero steps the loop is skipped and the release
  // at `to` follows the press directly.
  for (int step = 1; step <= steps; ++step) {
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    Wait(1);
    Add(TouchPhase::Move, finger, from + (to - from) * t, space);
  }
  Wait(1);
  return Add(TouchPhase::Up, finger, to, space);
}

}  // namespace engine
