/*
 * Turns display sleep off at Start and allows it again from the quit signal, through a connection
 * the component holds.
 */
#include "game/core/ScreenTimer.h"

#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace Kelvora::Helper {

void ScreenTimer::Start() {
  engine::Screen::SetSleepDisabled(true);
  quitting_ = world().applicationQuitting().Connect([] { engine::Screen::SetSleepDisabled(false); });
}

}  // namespace Kelvora::Helper
