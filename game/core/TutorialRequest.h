#pragma once

#include <any>

#include "game/core/EventController.h"
#include "game/core/SharedTypes.h"

namespace Kelvora {

// Asks for a tutorial screen (EVENT_REQUEST_FTUE_PANEL): a page with a screen of its own calls
// RequestTutorialScreen(FTUEScreens::MODULE_UPGRADE) as it shows, and the screen opens if the
// player has never seen it; ANY opens the screens seen so far to browse.
inline void RequestTutorialScreen(FTUEScreens screen) {
  EventController::TriggerEvent(EventID::EVENT_REQUEST_FTUE_PANEL, std::any(screen));
}

}  // namespace Kelvora
