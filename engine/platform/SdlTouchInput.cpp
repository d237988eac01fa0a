/*
 * Turns mouse and finger events into Touch events in output pixels, using one list of the pointers
 * now held. OnSdlEvent picks a handler, which looks its pointer up with Find: a down adds an
 * entry, a move updates it and an up removes it, and Send queues the result. Moves and releases of
 * unlisted pointers are dropped, so after ReleaseAll a pointer stays silent until it goes down
 * again.
 */
#include "engine/platform/SdlTouchInput.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

SdlTouchInput::SdlTouchInput(Touch& touch, const Renderer& renderer) : touch_(touch), renderer_(renderer) {}

void SdlTouchInput::OnSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnMouseButton(event);
      break;
    case SDL_MOUSEMOTION:
      OnMouseMotion(event);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      OnFinger(event);
      break;
    case SDL_WINDOWEVENT:
      // A release that happens while another window has the focus never reaches us.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default:
      break;
  }
}

std::vector<SdlTouchInput::Pointer>::iterator SdlTouchInput::Find(bool mouse, std::int64_t touchId,
                                                                  std::int64_t fingerId) {
  return std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& pointer) {
    // There is a single mouse entry, so its ids are ignored; a finger has to match on both touch
    // device and finger id.
    return pointer.mouse == mouse && (mouse || (pointer.touchId == touchId && pointer.fingerId == fingerId));
  });
}

int SdlTouchInput::FreeFinger() const {
  // Ends at the latest one past the number of held pointers: with fingers 0 and 2 held, 0 is taken
  // and 1 is returned.
  for (int index = 0;; ++index) {
    const bool used = std::any_of(pointers_.begin(), pointers_.end(),
                                  [index](const Pointer& pointer) { return pointer.finger == index; });
    if (!used) return index;
  }
}

void SdlTouchInput::Send(TouchPhase phase, const Pointer& pointer) {
  touch_.Queue(TouchEvent{phase, pointer.finger, pointer.position, TouchSpace::Screen});
}

Vec2 SdlTouchInput::MouseToOutput(std::uint32_t windowId, int x, int y) const {
  Vec2 position{static_cast<float>(x), static_cast<float>(y)};
  // Mouse positions are in window coordinates, which a high-density output has fewer of than pixels.
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) return position;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const PixelSize output = renderer_.backend().outputSize();
  // A zero size would divide by zero or squash the position to 0, so the window coordinates are
  // returned unscaled.
  if (width <= 0 || height <= 0 || output.width <= 0 || output.height <= 0) return position;
  // In a window 540 wide with an output 1080 wide, x = 100 becomes 100 * 1080 / 540 = 200.
  return {position.x * static_cast<float>(output.width) / static_cast<float>(width),
          position.y * static_cast<float>(output.height) / static_cast<float>(height)};
}

void SdlTouchInput::OnMouseButton(const SDL_Event& event) {
  const SDL_MouseButtonEvent& button = event.button;
  // SDL_TOUCH_MOUSEID marks mouse events SDL made from touches, which OnFinger already handles.
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
  const Vec2 position = MouseToOutput(button.windowID, button.x, button.y);
  auto held = Find(true, 0, 0);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    if (held != pointers_.end()) return;
    Pointer pointer{true, 0, 0, FreeFinger(), position};
    pointers_.push_back(pointer);
    Send(TouchPhase::Down, pointer);
    return;
  }
  if (held == pointers_.end()) return;
  held->position = position;
  // Copied because erasing invalidates the iterator, and the Up still needs the finger index and
  // the final position.
  const Pointer released = *held;
  pointers_.erase(held);
  Send(TouchPhase::Up, released);
}

void SdlTouchInput::OnMouseMotion(const SDL_Event& event) {
  const SDL_MouseMotionEvent& motion = event.motion;
  if (motion.which == SDL_TOUCH_MOUSEID) return;
  // Only a held button makes the mouse a finger; hovering is not touching.
  auto held = Find(true, 0, 0);
  if (held == pointers_.end()) return;
  held->position = MouseToOutput(motion.windowID, motion.x, motion.y);
  Send(TouchPhase::Move, *held);
}

void SdlTouchInput::OnFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& touch = event.tfinger;
  // With SDL_HINT_MOUSE_TOUCH_EVENTS on, SDL repeats the mouse as touches under this id; the
  // mouse is already a finger of its own.
  if (touch.touchId == SDL_MOUSE_TOUCHID) return;
  const PixelSize output = renderer_.backend().outputSize();
  // SDL gives finger positions as fractions of the window: 0.5 across an output 1080 wide is pixel
  // 540.
  const Vec2 position{touch.x * static_cast<float>(output.width),
                      touch.y * static_cast<float>(output.height)};
  auto known = Find(false, touch.touchId, touch.fingerId);
  if (event.type == SDL_FINGERDOWN) {
    if (known != pointers_.end()) return;
    Pointer pointer{false, touch.touchId, touch.fingerId, FreeFinger(), position};
    pointers_.push_back(pointer);
    Send(TouchPhase::Down, pointer);
    return;
  }
  if (known == pointers_.end()) return;
  // Updated for a release as well as a motion, so the Up carries the place where the finger
  // lifted.
  known->position = position;
  if (event.type == SDL_FINGERMOTION) {
    Send(TouchPhase::Move, *known);
    return;
  }
  const Pointer released = *known;
  pointers_.erase(known);
  Send(TouchPhase::Up, released);
}

void SdlTouchInput::ReleaseAll() {
  // The list is emptied before sending, so real releases arriving later match nothing and no
  // pointer gets two Ups. Each Up carries the pointer's last known position.
  const std::vector<Pointer> released = std::move(pointers_);
  pointers_.clear();
  for (const Pointer& pointer : released) Send(TouchPhase::Up, pointer);
}

}  // namespace engine
