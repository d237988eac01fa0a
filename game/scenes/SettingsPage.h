#pragma once

#include "engine/core/GameObject.h"

namespace Kelvora {

// Builds the menu's gear button (under the top bar) with the settings card it opens, and the help
// button ("?") beside it, on the menu's `canvas`.
void BuildSettingsPage(engine::GameObject& canvas);

}  // namespace Kelvora
