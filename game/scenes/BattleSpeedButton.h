#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Kelvora {

// The battle speed switch ("Speed Button") in the opponent's band `band`, shown in battles.
void BuildBattleSpeedControl(engine::Scene& scene, engine::GameObject& band);

}  // namespace Kelvora
