#include "game/core/ScreenTimer.h"

#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace Kelvora::Helper {

void ScreenTimer::Start() {
  engine::Screen::SetSleepDisabled(true);
  quitListener_ = world().applicationQuitting().Add([] { engine::Screen::SetSleepDisabled(false); });
}

void ScreenTimer::OnDestroy() {
  if (quitListener_ == 0) return;
  world().applicationQuitting().Remove(quitListener_);
  quitListener_ = 0;
}

}  // namespace Kelvora::Helper
