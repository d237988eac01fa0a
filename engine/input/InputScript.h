#pragma once

#include "engine/core/Math.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"

namespace engine {

class World;

// Scripted touches and keys for tests and the headless autoplayer. Events go into the world's
// touch and keyboard input like the window's own, and are delivered at the start of a frame: the
// next one by default, or later once the script has been told to wait. Touches and keys share
// the script's place in time.
//
//   InputScript script(world);
//   script.Down(0, {100, 200}).Wait(2).Move(0, {150, 200}).Wait(1).Up(0, {150, 200});
//   script.Press(Key::Escape);
class InputScript {
 public:
  // Adds a touch input and a keyboard input to the world where either is missing.
  explicit InputScript(World& world);

  InputScript& Down(int finger, Vec2 screenPosition) { return Add(TouchPhase::Down, finger, screenPosition); }
  InputScript& Move(int finger, Vec2 screenPosition) { return Add(TouchPhase::Move, finger, screenPosition); }
  InputScript& Up(int finger, Vec2 screenPosition) { return Add(TouchPhase::Up, finger, screenPosition); }
  InputScript& DownOnCanvas(int finger, Vec2 canvasPosition) {
    return Add(TouchPhase::Down, finger, canvasPosition, TouchSpace::Canvas);
  }
  InputScript& MoveOnCanvas(int finger, Vec2 canvasPosition) {
    return Add(TouchPhase::Move, finger, canvasPosition, TouchSpace::Canvas);
  }
  InputScript& UpOnCanvas(int finger, Vec2 canvasPosition) {
    return Add(TouchPhase::Up, finger, canvasPosition, TouchSpace::Canvas);
  }

  // Down, then up at the same place `holdFrames` frames later.
  InputScript& Tap(int finger, Vec2 position, TouchSpace space = TouchSpace::Screen, int holdFrames = 1);
  // Down at `from`, one move a frame along the straight line for `steps` frames ending at `to`,
  // then up at `to` on the frame after.
  InputScript& Drag(int finger, Vec2 from, Vec2 to, int steps, TouchSpace space = TouchSpace::Screen);

  InputScript& KeyDown(Key key) { return Add(KeyPhase::Down, key); }
  InputScript& KeyUp(Key key) { return Add(KeyPhase::Up, key); }
  // Down, then up `holdFrames` frames later (0: both in one frame).
  InputScript& Press(Key key, int holdFrames = 1);

  // Later events come `frames` frames after the previous ones.
  InputScript& Wait(int frames);
  // Later events come at the start of frame `frame` (Time::frameCount numbering).
  InputScript& At(int frame);
  // The frame the next event goes to.
  int nextEventFrame() const;

  Touch& touch() { return touch_; }
  Keyboard& keyboard() { return keyboard_; }

 private:
  InputScript& Add(TouchPhase phase, int finger, Vec2 position, TouchSpace space = TouchSpace::Screen);
  InputScript& Add(KeyPhase phase, Key key);

  World& world_;
  Touch& touch_;
  Keyboard& keyboard_;
  int frame_ = 0;
};

}  // namespace engine
