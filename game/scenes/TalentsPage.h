#pragma once

#include "engine/core/GameObject.h"
#include "game/meta/screens/MenuPanel_Talent.h"

namespace Kelvora {

// The menu's talent page under `pages`: the title and one card per talent of the catalogue.
Drovane::MenuPanel_Talent& BuildTalentsPage(engine::GameObject& pages);

// Puts the page's upgrade marker on the corner of its tab, the first object called `tabName`
// under `root`; without one the page goes without a marker.
void AttachTalentsMarker(Drovane::MenuPanel_Talent& panel, engine::GameObject& root, const char* tabName);

}  // namespace Kelvora
