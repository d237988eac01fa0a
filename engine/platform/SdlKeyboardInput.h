#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/Keyboard.h"
#include "engine/platform/SdlEventSink.h"

// Platform-only header: game code never includes it (it takes SDL events).

namespace engine {

// Turns the window's SDL key events into the keyboard input's key events. Keys are read by their
// physical place (scancodes), so the keypad's minus and plus are the same on every layout; keys
// the game does not read are dropped, and so are the repeats SDL sends while a key is held. A
// window that loses the focus releases every key it holds, since their releases go elsewhere.
class SdlKeyboardInput final : public SdlEventSink {
 public:
  explicit SdlKeyboardInput(Keyboard& keyboard);

  void OnSdlEvent(const SDL_Event& event) override;

  // Keys that are down now, as SDL reported them.
  std::size_t keysDown() const { return held_.size(); }

 private:
  void OnKey(const SDL_Event& event);
  void ReleaseAll();

  Keyboard& keyboard_;
  std::vector<Key> held_;
};

}  // namespace engine
