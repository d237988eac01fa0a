#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The pause card of a match: opening it holds the match's clock frozen (beside anything else
// that holds it, such as a tutorial screen), RESUME lets go again, and
// LEAVE MATCH starts it again and goes back to the menu. Escape opens and closes it too. Nothing
// opens once the match is over.
class MatchPauseCard : public engine::Component {
 public:
  // Authored: what shows while paused.
  engine::Ref<engine::GameObject> card;

  void Open();
  void Resume();
  void Leave();

  void Awake() override;
  void Update() override;
};
