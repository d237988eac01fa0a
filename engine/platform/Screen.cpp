/*
 * Remembers the last sleep request in a function-local static, so one made before SDL video is up
 * is kept until ApplyToDisplay passes it to SDL's screen saver switch.
 */
#include "engine/platform/Screen.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

namespace engine {
namespace {

bool& RequestedSleepDisabled() {
  static bool disabled = false;
  return disabled;
}

bool VideoUp() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

void Screen::SetSleepDisabled(bool disabled) {
  RequestedSleepDisabled() = disabled;
  ApplyToDisplay();
}

bool Screen::SleepDisabled() {
  if (VideoUp()) return SDL_IsScreenSaverEnabled() == SDL_FALSE;
  return RequestedSleepDisabled();
}

void Screen::ApplyToDisplay() {
  if (!VideoUp()) return;
  if (RequestedSleepDisabled()) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

}  // namespace engine
