#pragma once

// Platform-only header: game code never includes it (it names SDL types).
union SDL_Event;

namespace engine {

// Receives the window's SDL events, in order, at the start of each frame before the world
// steps. Input subsystems implement it and turn the events into their own.
class SdlEventSink {
 public:
  virtual ~SdlEventSink() = default;
  virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

}  // namespace engine
