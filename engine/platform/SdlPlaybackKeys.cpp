/*
 * Drives the world's playback straight from key presses and keeps no state of its own, so the
 * Space toggle follows the world's current paused flag.
 */
#include "engine/platform/SdlPlaybackKeys.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/core/World.h"

namespace engine {
namespace {

// Returns 0 for a key that sets no rate, which OnSdlEvent tests for before it touches the world.
int RateOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_1:
    case SDL_SCANCODE_KP_1:
      return 1;
    case SDL_SCANCODE_2:
    case SDL_SCANCODE_KP_2:
      return 2;
    case SDL_SCANCODE_4:
    case SDL_SCANCODE_KP_4:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

SdlPlaybackKeys::SdlPlaybackKeys(World& world) : world_(world) {}

void SdlPlaybackKeys::OnSdlEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return;
  const SDL_Scancode scancode = event.key.keysym.scancode;
  if (scancode == SDL_SCANCODE_SPACE) {
    world_.SetPlaybackPaused(!world_.playbackPaused());
    return;
  }
  if (const int rate = RateOf(scancode); rate > 0) world_.SetPlaybackRate(rate);
}

}  // namespace engine
