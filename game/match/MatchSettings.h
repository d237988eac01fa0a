#pragma once

#include <string>

#include "engine/render/Color.h"
#include "game/core/DerivativeValue.h"

// The match controller's authored settings (GameplayManager), in seconds where they are times.
struct MatchSettings {
  float startDelay = 1.0f;
  float phaseChangeDelay = 2.0f;
  float buildPhaseDuration = 30.0f;
  // A battle that has destroyed neither mothership by then is scored on health lost.
  float battlePhaseDuration = 90.0f;
  float warningTime = 5.0f;
  float GameOverDelay = 2.0f;
  std::string VictoryText = "Victory";
  std::string DefeatText = "Defeat";
  std::string DrawText = "Draw";
  std::string LevelFormat = "level {0}";
  std::string PlayerName = "You";
  // Coins paid for a round, read at the round number and rounded.
  Kelvora::DerivativeValue Reward_WinBattle;
  Kelvora::DerivativeValue Reward_LooseBattle;
  Kelvora::DerivativeValue Reward_DrawBattle;
  engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color warningColor{1.0f, 0.0f, 0.0f, 1.0f};
};
