#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/core/Subsystem.h"
#include "engine/render/CanvasMapping.h"

namespace engine {

class World;

enum class TouchPhase { Down, Move, Up };

// Which coordinates a touch event carries: output pixels (window coordinates, y down) or units
// of the reference canvas.
enum class TouchSpace { Screen, Canvas };

// A platform-independent finger event, as the window's input or a script produces it.
struct TouchEvent {
  TouchPhase phase = TouchPhase::Down;
  int finger = 0;
  Vec2 position;
  TouchSpace space = TouchSpace::Screen;
};

// A finger on the screen. Index 0 is the first finger down (the mouse on a desktop).
struct Finger {
  int index = 0;
  Vec2 screenPosition;  // output pixels
  Vec2 canvasPosition;  // reference canvas units
  Vec2 downScreenPosition;
  // The finger went down over an interface element that takes the pointer.
  bool overInterface = false;
  // An interface control (button, slider, switch) took the finger; world input should leave it.
  bool consumed = false;
};

// Touch input of a world. Events are queued as they arrive and turned into finger events at the
// start of the next frame, in arrival order, so a press and a release within one frame are both
// seen. Each event goes to the interface first (the world's UiRaycaster: pointer position,
// buttons, sliders), then to the listeners of fingerDown / fingerMoved / fingerUp, which can
// tell from the finger's flags whether the interface had it.
class Touch final : public Subsystem {
 public:
  Touch() = default;
  Touch(const Touch&) = delete;
  Touch& operator=(const Touch&) = delete;

  Signal<const Finger&>& fingerDown() { return fingerDown_; }
  Signal<const Finger&>& fingerMoved() { return fingerMoved_; }
  // The finger passed still carries its flags; it is no longer in fingers().
  Signal<const Finger&>& fingerUp() { return fingerUp_; }

  // Every queued event as it is delivered at the start of a frame, before anything acts on it
  // (time().frameCount() is that frame's), exactly as it was queued: its own space and position,
  // also one that changes nothing (a move of a finger never pressed). Played back into Queue at
  // the same frames, these reproduce the input.
  Signal<const TouchEvent&>& delivered() { return delivered_; }

  // Fingers that are down now, by index.
  const std::vector<Finger>& fingers() const { return fingers_; }
  bool IsFingerDown(int index) const { return GetFinger(index) != nullptr; }
  const Finger* GetFinger(int index) const;
  // False for a finger that is not down.
  bool IsOverInterface(int index) const;
  bool IsConsumed(int index) const;

  // Delivers `event` at the start of frame `frame` (numbered as Time::frameCount counts them), or
  // at the start of the next frame when that one has begun already; 0 means the next frame.
  void Queue(const TouchEvent& event, int frame = 0);
  std::size_t pendingCount() const { return queue_.size(); }

  // Output pixels <-> canvas units through the canvas placement of the world's renderer (1:1
  // without a renderer), as it was at the start of the frame.
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  // Takes the placement from the world's renderer again (the window was resized).
  void RefreshMapping(World& world);

  void BeginFrame(World& world) override;

 private:
  struct Pending {
    TouchEvent event;
    int frame;
  };

  void Deliver(World& world, const TouchEvent& event);
  void Press(World& world, Finger finger);
  void Drag(World& world, Finger& finger);
  void Release(World& world, std::size_t slot);
  void PointAt(World& world, const Finger* finger);
  Finger* FindFinger(int index);

  Signal<const Finger&> fingerDown_;
  Signal<const Finger&> fingerMoved_;
  Signal<const Finger&> fingerUp_;
  Signal<const TouchEvent&> delivered_;
  std::vector<Finger> fingers_;
  std::vector<Pending> queue_;
  CanvasMapping mapping_;
};

}  // namespace engine
