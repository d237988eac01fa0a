#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Subsystem.h"

namespace engine {

class World;

// The keys the game reads. Keypad keys are told apart from their main-keyboard twins.
enum class Key { Escape, KeypadMinus, KeypadPlus };

enum class KeyPhase { Down, Up };

// A platform-independent key event, as the window's input or a script produces it. The window's
// own repeats of a held key never become events.
struct KeyEvent {
  KeyPhase phase = KeyPhase::Down;
  Key key = Key::Escape;
};

// Keyboard input of a world. Events are queued as they arrive and read at the start of the next
// frame, in arrival order, so a press and a release within one frame are both seen: GetKeyDown
// and GetKeyUp are then true together for that frame, and GetKey is false after it. A press of a
// key that is held already, and a release of a key that is not held, change nothing.
class Keyboard final : public Subsystem {
 public:
  Keyboard() = default;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Held now (down at the end of the frame's input).
  bool GetKey(Key key) const;
  // Went down during this frame's input; false again from the next frame on.
  bool GetKeyDown(Key key) const;
  // Went up during this frame's input; false again from the next frame on.
  bool GetKeyUp(Key key) const;

  // Every queued event as it is delivered at the start of a frame, before it is read
  // (time().frameCount() is that frame's), exactly as it was queued, also one that changes
  // nothing (a release of a key not held). Played back into Queue at the same frames, these
  // reproduce the input.
  Signal<const KeyEvent&>& delivered() { return delivered_; }

  // Delivers `event` at the start of frame `frame` (numbered as Time::frameCount counts them), or
  // at the start of the next frame when that one has begun already; 0 means the next frame.
  void Queue(const KeyEvent& event, int frame = 0);
  std::size_t pendingCount() const { return queue_.size(); }

  void BeginFrame(World& world) override;

 private:
  struct Pending {
    KeyEvent event;
    int frame;
  };

  void Deliver(const KeyEvent& event);

  std::vector<Key> held_;
  std::vector<Key> wentDown_;
  std::vector<Key> wentUp_;
  std::vector<Pending> queue_;
  Signal<const KeyEvent&> delivered_;
};

}  // namespace engine
