/*
 * Passes key transitions to the Keyboard queue, with held_ as the record of which mapped keys are
 * down. OnKey queues a Down only for a key not yet in held_ and an Up only for one that is. Downs
 * and Ups therefore stay paired, even when ReleaseAll has emptied the list in between.
 */
#include "engine/platform/SdlKeyboardInput.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {
namespace {

std::optional<Key> KeyOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_KP_MINUS:
      return Key::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS:
      return Key::KeypadPlus;
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlKeyboardInput::SdlKeyboardInput(Keyboard& keyboard) : keyboard_(keyboard) {}

void SdlKeyboardInput::OnSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(event);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default:
      break;
  }
}

void SdlKeyboardInput::OnKey(const SDL_Event& event) {
  if (event.key.repeat != 0) return;
  const std::optional<Key> key = KeyOf(event.key.keysym.scancode);
  if (!key) return;
  const auto held = std::find(held_.begin(), held_.end(), *key);
  if (event.type == SDL_KEYDOWN) {
    if (held != held_.end()) return;
    held_.push_back(*key);
    keyboard_.Queue(KeyEvent{KeyPhase::Down, *key});
    return;
  }
  if (held == held_.end()) return;
  held_.erase(held);
  keyboard_.Queue(KeyEvent{KeyPhase::Up, *key});
}

void SdlKeyboardInput::ReleaseAll() {
  // The list is emptied before the Ups go out; a physical release that still arrives later finds
  // no entry and queues no second Up.
  const std::vector<Key> released = std::move(held_);
  held_.clear();
  for (Key key : released) keyboard_.Queue(KeyEvent{KeyPhase::Up, key});
}

}  // namespace engine
