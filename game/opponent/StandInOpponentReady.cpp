/*
 * Counts game time while the player alone is ready in a build phase, then readies the enemy; a
 * frame outside that state starts the count over.
 */
#include "game/opponent/StandInOpponentReady.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/match/GameplayManager.h"

namespace Kelvora::Drovane::Gameplay {

void StandInOpponentReady::Update() {
  GameplayManager* match = GameplayManager::Instance();
  if (match == nullptr || match->CurrentPhase() != GameplayPhases::Build || !match->IsPlayerBattleReady() ||
      match->IsEnemyBattleReady()) {
    waited_ = 0.0f;
    return;
  }
  waited_ += time().deltaTime();
  if (waited_ >= delay) match->SetEnemyReady();
}

}  // namespace Kelvora::Drovane::Gameplay
