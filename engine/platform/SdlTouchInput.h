#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/platform/SdlEventSink.h"

// Platform-only header: game code never includes it (it takes SDL events).

namespace engine {

class Renderer;

// Turns the window's SDL events into the touch input's finger events. Real touches come from
// SDL's finger events (normalised coordinates, scaled to the output size); the mouse's left
// button acts as a finger. Each pointer gets the lowest finger index free when it goes down, so
// the mouse alone is finger 0. The copies SDL makes of one kind of pointer as the other (mouse
// events from touches, touches from the mouse) are dropped, so nothing is seen twice.
class SdlTouchInput final : public SdlEventSink {
 public:
  // The renderer tells the output size in pixels, which positions are given in.
  SdlTouchInput(Touch& touch, const Renderer& renderer);

  void OnSdlEvent(const SDL_Event& event) override;

  // Pointers that are down now.
  std::size_t pointersDown() const { return pointers_.size(); }

 private:
  struct Pointer {
    bool mouse = false;
    std::int64_t touchId = 0;
    std::int64_t fingerId = 0;
    int finger = 0;
    Vec2 position;
  };

  void OnMouseButton(const SDL_Event& event);
  void OnMouseMotion(const SDL_Event& event);
  void OnFinger(const SDL_Event& event);
  void ReleaseAll();
  Vec2 MouseToOutput(std::uint32_t windowId, int x, int y) const;
  std::vector<Pointer>::iterator Find(bool mouse, std::int64_t touchId, std::int64_t fingerId);
  int FreeFinger() const;
  void Send(TouchPhase phase, const Pointer& pointer);

  Touch& touch_;
  const Renderer& renderer_;
  std::vector<Pointer> pointers_;
};

}  // namespace engine
