#pragma once

#include "game/core/DerivativeValue.h"

namespace Kelvora::Drovane {

// A mothership's health stage starts at 0 and goes up by one with each destruction, to this.
inline constexpr int kMaxHealthStage = 2;

// How the match scales from round to round (content/progression.json).
class ProgressionDBSO {
 public:
  // A mothership's maximum health is multiplied by this, read at its health stage (1 or 2),
  // at the start of every battle that follows its destruction.
  DerivativeValue RoundHpMultiplier{1.0f, 0.0f, CalcType::Linear};
};

}  // namespace Kelvora::Drovane
