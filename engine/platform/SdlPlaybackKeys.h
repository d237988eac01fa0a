#pragma once

#include "engine/platform/SdlEventSink.h"

// Platform-only header: game code never includes it (it takes SDL events).

namespace engine {

class World;

// The watcher's keys while a replay plays in the window: Space pauses and resumes, 1, 2 and 4
// (main keyboard or keypad) set the playback rate. Key repeats are dropped, so a held Space
// toggles once.
class SdlPlaybackKeys final : public SdlEventSink {
 public:
  explicit SdlPlaybackKeys(World& world);

  void OnSdlEvent(const SDL_Event& event) override;

 private:
  World& world_;
};

}  // namespace engine
