/*
 * Keeps the held keys and the keys that changed this frame, fed from a queue of events stamped
 * with frames. BeginFrame splits the queue into due and later events, announces each due one
 * through delivered_, then lets Deliver update the lists. It has to run once a frame, before game
 * code reads the keys.
 */
#include "engine/input/Keyboard.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {

bool Contains(const std::vector<Key>& keys, Key key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

bool Keyboard::GetKey(Key key) const {
  return Contains(held_, key);
}

bool Keyboard::GetKeyDown(Key key) const {
  return Contains(wentDown_, key);
}

bool Keyboard::GetKeyUp(Key key) const {
  return Contains(wentUp_, key);
}

void Keyboard::Queue(const KeyEvent& event, int frame) {
  queue_.push_back(Pending{event, frame});
}

void Keyboard::BeginFrame(World& world) {
  // Cleared ahead of the early return, or a press would still read as new in a following frame
  // without events.
  wentDown_.clear();
  wentUp_.clear();
  if (queue_.empty()) return;
  const int frame = world.time().frameCount();
  std::vector<KeyEvent> due;
  std::vector<Pending> later;
  for (const Pending& pending : queue_) {
    if (pending.frame <= frame) {
      due.push_back(pending.event);
    } else {
      later.push_back(pending);
    }
  }
  // Listeners may queue more; that goes to a later frame.
  queue_ = std::move(later);
  for (const KeyEvent& event : due) {
    delivered_.Invoke(event);
    Deliver(event);
  }
}

void Keyboard::Deliver(const KeyEvent& event) {
  const bool held = Contains(held_, event.key);
  if (event.phase == KeyPhase::Down) {
    if (held) return;
    held_.push_back(event.key);
    // Press, release and press again in one frame reach this twice; the key is listed once.
    if (!Contains(wentDown_, event.key)) wentDown_.push_back(event.key);
    return;
  }
  if (!held) return;
  std::erase(held_, event.key);
  if (!Contains(wentUp_, event.key)) wentUp_.push_back(event.key);
}

}  // namespace engine
