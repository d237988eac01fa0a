#pragma once

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/render/Color.h"
#include "game/match/UI_Scorepoint.h"
#include "game/ui/UiKit.h"

// How a default round marker looks.
struct ScorepointStyle {
  engine::Color fill = Kelvora::Ui::kTeal;  // the side's colour
  engine::Color socket = Kelvora::Ui::kBarTrack;
  float size = 56.0f;
  float inset = 9.0f;           // the empty rim left around the filler
  float punch = 0.45f;          // extra scale at the peak of the score pop
  float punchDuration = 0.25f;  // seconds
};

// A small rounded square: a dark socket, a filler in the side's colour inside it, and a scale
// punch on scoring.
std::shared_ptr<const engine::Prefab<UI_Scorepoint>> MakeScorepointTemplate(ScorepointStyle style = {});
