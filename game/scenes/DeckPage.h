#pragma once

#include "engine/core/GameObject.h"
#include "game/meta/screens/MenuPanel_Deck.h"

namespace Kelvora {

// The deck page of the main menu under `pages`: the deck slots, the collection and the
// information panel with the upgrade button.
Drovane::MenuPanel_Deck& BuildDeckPanel(engine::GameObject& pages);

// The upgrade badge on the Deck tab of the bottom bar, drawn over it (so built after the bar).
void AddDeckMarker(engine::GameObject& canvas, Drovane::MenuPanel_Deck& panel);

}  // namespace Kelvora
