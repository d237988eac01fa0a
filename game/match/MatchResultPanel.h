#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/EventSubscription.h"

// The end of a match on screen: when the match is over, the panel comes up with the outcome and
// the final score, and its button leads back to the menu.
class MatchResultPanel : public engine::Component {
 public:
  // Authored references; any may be empty.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> score;
  engine::Ref<engine::ui::Text> coins;

  bool shown() const { return shown_; }
  // The panel's button: back to the menu through the running match.
  void ReturnToMenu();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameOver(const std::any& arg);

  bool shown_ = false;
  EventSubscription gameOver_;
};
