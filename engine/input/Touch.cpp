/*
 * Turns queued touch events into the list of fingers that are down, and passes each change to the
 * interface and then to the listeners. BeginFrame refreshes the canvas mapping, picks the due
 * events and hands them one by one to Deliver, which chooses Press, Drag or Release by the event's
 * phase and whether the finger is already known. Each of these points the UiRaycaster at the
 * finger before reporting to it, and invokes its signal last.
 */
#include "engine/input/Touch.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

const Finger* Touch::GetFinger(int index) const {
  for (const Finger& finger : fingers_) {
    if (finger.index == index) return &finger;
  }
  return nullptr;
}

Finger* Touch::FindFinger(int index) {
  for (Finger& finger : fingers_) {
    if (finger.index == index) return &finger;
  }
  return nullptr;
}

bool Touch::IsOverInterface(int index) const {
  const Finger* finger = GetFinger(index);
  return finger != nullptr && finger->overInterface;
}

bool Touch::IsConsumed(int index) const {
  const Finger* finger = GetFinger(index);
  return finger != nullptr && finger->consumed;
}

void Touch::Queue(const TouchEvent& event, int frame) {
  queue_.push_back(Pending{event, frame});
}

void Touch::RefreshMapping(World& world) {
  // Reset first, so that a missing renderer or an unusable placement leaves the default mapping
  // and not last frame's.
  mapping_ = CanvasMapping{};
  const Renderer* renderer = world.GetSubsystem<Renderer>();
  if (renderer == nullptr) return;
  const CanvasMapping placed = ComputeLetterbox(renderer->backend().outputSize());
  // A minimised window has no placement; positions then stay as they are.
  if (placed.scale > 0.0f) mapping_ = placed;
}

Vec2 Touch::ScreenToCanvas(Vec2 screen) const {
  return {mapping_.ToCanvasX(screen.x), mapping_.ToCanvasY(screen.y)};
}

Vec2 Touch::CanvasToScreen(Vec2 canvas) const {
  // The inverse of ScreenToCanvas: with scale 2 and offsetX 100, canvas x 50 lands on pixel 200.
  return {mapping_.offsetX + canvas.x * mapping_.scale, mapping_.offsetY + canvas.y * mapping_.scale};
}

void Touch::BeginFrame(World& world) {
  // Runs even when no events are queued, since game code may convert positions in any frame.
  RefreshMapping(world);
  if (queue_.empty()) return;
  const int frame = world.time().frameCount();
  std::vector<TouchEvent> due;
  std::vector<Pending> later;
  for (const Pending& pending : queue_) {
    // The default frame 0 is due at once, and an event whose frame has passed is delivered now
    // instead of being lost.
    if (pending.frame <= frame) {
      due.push_back(pending.event);
    } else {
      later.push_back(pending);
    }
  }
  // Listeners may queue more; that goes to a later frame.
  queue_ = std::move(later);
  for (const TouchEvent& event : due) {
    delivered_.Invoke(event);
    Deliver(world, event);
  }
}

void Touch::Deliver(World& world, const TouchEvent& event) {
  const bool onCanvas = event.space == TouchSpace::Canvas;
  // Both positions are worked out here, whichever space the event came in, so the code below need
  // not care about the space.
  const Vec2 screen = onCanvas ? CanvasToScreen(event.position) : event.position;
  const Vec2 canvas = onCanvas ? event.position : ScreenToCanvas(event.position);
  Finger* finger = FindFinger(event.finger);
  if (finger == nullptr) {
    if (event.phase != TouchPhase::Down) return;  // a move or release of a finger never pressed
    Press(world, Finger{event.finger, screen, canvas, screen, false, false});
    return;
  }
  finger->screenPosition = screen;
  finger->canvasPosition = canvas;
  if (event.phase == TouchPhase::Up) {
    Release(world, static_cast<std::size_t>(finger - fingers_.data()));
  } else {
    // A second press without a release moves the finger.
    Drag(world, *finger);
  }
}

void Touch::PointAt(World& world, const Finger* finger) {
  UiRaycaster* raycaster = world.GetSubsystem<UiRaycaster>();
  if (raycaster == nullptr) return;
  if (finger != nullptr) {
    raycaster->SetPointerPosition(finger->canvasPosition);
  } else {
    raycaster->ClearPointer();
  }
}

void Touch::Press(World& world, Finger finger) {
  // Inserting before the first higher index keeps fingers_ sorted: with 0 and 2 down, finger 1
  // goes between them.
  auto at = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& other) { return other.index > finger.index; });
  fingers_.insert(at, finger);
  PointAt(world, &finger);
  if (UiRaycaster* raycaster = world.GetSubsystem<UiRaycaster>()) {
    const PointerOutcome outcome = raycaster->PointerDown(finger.index, finger.canvasPosition);
    finger.overInterface = outcome.overInterface;
    finger.consumed = outcome.taken;
    // `finger` is this method's own copy, so the flags must also be written to the list entry,
    // where later moves, the release and IsConsumed read them. The entry is looked up again by
    // index because the interface has been called since the insertion.
    Finger* stored = FindFinger(finger.index);
    stored->overInterface = finger.overInterface;
    stored->consumed = finger.consumed;
  }
  fingerDown_.Invoke(finger);
}

void Touch::Drag(World& world, Finger& finger) {
  PointAt(world, &finger);
  const Finger moved = finger;  // listeners get a copy; the list may change under them
  if (UiRaycaster* raycaster = world.GetSubsystem<UiRaycaster>()) {
    raycaster->PointerMove(moved.index, moved.canvasPosition);
  }
  fingerMoved_.Invoke(moved);
}

void Touch::Release(World& world, std::size_t slot) {
  // Copied before the erase, which destroys the entry; the raycaster and the listeners below still
  // need its last position and flags.
  const Finger finger = fingers_[slot];
  fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(slot));
  PointAt(world, &finger);
  if (UiRaycaster* raycaster = world.GetSubsystem<UiRaycaster>()) {
    raycaster->PointerUp(finger.index, finger.canvasPosition);
  }
  fingerUp_.Invoke(finger);
  // The pointer falls back to the lowest finger still down: when finger 1 lifts while 0 is held,
  // it returns to finger 0. With none left it is cleared.
  PointAt(world, fingers_.empty() ? nullptr : &fingers_.front());
}

}  // namespace engine
