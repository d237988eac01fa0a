#pragma once

#include "engine/core/GameObject.h"

namespace Kelvora {

// Builds the replays card on the menu's `canvas`, and the REPLAYS button that opens it under the
// top bar of `buttonPage` (the battle page, across from the settings gear).
void BuildReplaysPage(engine::GameObject& canvas, engine::GameObject& buttonPage);

}  // namespace Kelvora
