#pragma once

#include "engine/core/Scene.h"

namespace Kelvora {

// The menu's own music player: it stops when the menu goes, as the match's does, so the two
// never overlap.
void BuildMenuMusic(engine::Scene& scene);

}  // namespace Kelvora
