#pragma once

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "game/ui/UiKit.h"

namespace Kelvora {

// The battle speed switch in the opponent's band, just left of the pause control: a small face
// in a target the size of a finger (canvas units, in the band).
struct BattleSpeedLayout {
  engine::CanvasRect button{engine::kCanvasWidth - 10.0f - 150.0f - 8.0f - 150.0f, 0.0f, 150.0f, 150.0f};
  engine::Vec2 face{110.0f, 96.0f};
  Ui::BlockButtonStyle style{Ui::kBarTrack, Ui::kInk, Ui::kAmber, 46.0f, 8.0f};
};

}  // namespace Kelvora
