#pragma once

#include "engine/core/GameObject.h"

namespace Kelvora {

// Builds the settings card on the menu's `canvas`, and the gear button that opens it with the help
// button ("?") beside it, under the top bar of `buttonPage` (the battle page: the other pages use
// that corner for their own content).
void BuildSettingsPage(engine::GameObject& canvas, engine::GameObject& buttonPage);

}  // namespace Kelvora
