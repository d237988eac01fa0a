#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Color.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventSubscription.h"
#include "game/meta/MatchRewards.h"
#include "game/meta/screens/UIChestCard.h"
#include "game/opponent/EnemyAI.h"

namespace Kelvora::Drovane {

class RewardsDB;
class ShapesDBSO;

// The game-over screen: who won, the gems and experience the match paid, the experience bar
// filling over the levels gained, and a chest for each of them, whose cards are revealed one by
// one. Everything is granted and saved the moment the match ends; the screen only shows it.
class UIGameOver : public engine::Component {
 public:
  // Authored references; any may be empty.
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::GameObject> panel_win;
  engine::Ref<engine::GameObject> panel_lose;
  engine::Ref<engine::GameObject> chestContainer;
  // The panels' titles: the match controller's victory and defeat texts.
  engine::Ref<engine::ui::Text> winTitle;
  engine::Ref<engine::ui::Text> loseTitle;
  engine::Ref<engine::ui::Text> GemText;
  engine::Ref<engine::ui::Text> xpText;
  engine::Ref<engine::ui::Text> xpLevel;
  engine::Ref<engine::ui::FillBar> xpPreogress;
  engine::Ref<engine::ui::Button> btnContinue;
  engine::Ref<engine::ui::Button> btnContinueChest;
  engine::Ref<engine::ui::Button> btnChest;
  std::shared_ptr<const engine::Prefab<UIChestCard>> chestCardTemplate;
  engine::Ref<engine::GameObject> chestCardsParent;
  // The cards line up in rows of this many, centred in chestCardsParent, this far apart.
  int cardsPerRow = 3;
  float cardSpacing = 16.0f;
  std::vector<engine::Ref<engine::ui::Image>> playerHPBars;
  std::vector<engine::Ref<engine::ui::Image>> enemyHPBars;
  engine::Ref<engine::ui::Text> playerName;
  engine::Ref<engine::ui::Text> enemyName;
  // "Replayed game: <RecordName>" for the recorded game the opponent replayed; hidden when it
  // replayed none.
  engine::Ref<engine::ui::Text> recordText;
  engine::Ref<Gameplay::EnemyAI> opponent;
  // The opponent's name until one has been matched, as the match header shows it.
  std::string enemyNamePlaceholder = "Opponent";
  engine::Color hpFilled_player{0.18f, 0.77f, 0.71f, 1.0f};
  engine::Color hpFilled_enemy{0.91f, 0.31f, 0.36f, 1.0f};
  engine::Color hpEmpty{0.08f, 0.13f, 0.24f, 1.0f};
  // Seconds of game time.
  float initDelay = 0.5f;
  float delayBetweenCards = 0.35f;
  // Seconds the bar takes for each stretch of a level.
  float levelFillDuration = 1.0f;

  // EVENT_GAME_OVER, with the boxed win flag; only the first of a scene is handled.
  void HandleGameOver(const std::any& arg);
  // Back to the menu through the running match.
  void GoToMenu();
  // Shows the chest and starts the reveal of its cards.
  void OpenChest();

  // The game over has come and the screen is up.
  bool shown() const { return handled_; }
  // What this match granted; empty until the game over.
  const std::optional<MatchOutcome>& outcome() const { return outcome_; }
  const std::vector<engine::Ref<UIChestCard>>& chestCards() const { return chestCards_; }
  // The experience bar and the chests' reveal have run to their ends.
  bool xpShown() const { return xpShown_; }
  bool chestOpened() const { return chestOpened_; }
  bool cardsRevealed() const { return cardsRevealed_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ProgressXPOverLevels();
  engine::Routine AnimateXPProgress(float from, float to, float duration);
  engine::Routine RevealCards();
  void ShowRoundMarkers(int playerScore, int enemyScore);
  void RewardPlayer();
  void PlaceCards();
  void SetLevelLabel(int level);

  const RewardsDB* rewardsDB_ = nullptr;
  const ShapesDBSO* shapesDB_ = nullptr;
  bool handled_ = false;
  bool chestOpened_ = false;
  bool leaving_ = false;
  bool xpShown_ = false;
  bool cardsRevealed_ = false;
  std::optional<MatchOutcome> outcome_;
  std::vector<engine::Ref<UIChestCard>> chestCards_;
  EventSubscription gameOver_;
};

}  // namespace Kelvora::Drovane
