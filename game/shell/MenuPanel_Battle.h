#pragma once

#include <string>

#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Text.h"
#include "game/meta/screens/BaseMenuPanel.h"

namespace Kelvora::Mirrowen {

// The menu's battle page: the player's level and experience, and the battle button. A tap
// starts the matching wait: "SEARCHING FOR AN OPPONENT..." for a random time from
// `BotMatchingTime`, the chosen opponent for the last `OpponentRevealSeconds` of it, then
// EVENT_GAME_STARTED and the request for the game scene. Taps during the wait are ignored: the
// button takes no finger until the scene changes.
class MenuPanel_Battle : public BaseMenuPanel {
 public:
  static constexpr const char* kSearchingText = "SEARCHING FOR AN OPPONENT...";
  static constexpr const char* kChallengeOffText = "OPPONENT: RECORDED GAMES";
  static constexpr const char* kChallengeOnText = "OPPONENT: YOUR OWN GAMES";

  // Authored.
  engine::Ref<engine::ui::Text> txt_level;
  engine::Ref<engine::ui::FillBar> progressFiller;
  // Experience as "<current> / <target> XP"; optional.
  engine::Ref<engine::ui::Text> txt_xp;
  // Range of the matching wait, seconds of game time (min, max).
  engine::Vec2 BotMatchingTime{1.5f, 3.0f};
  // Played when the battle button is tapped; optional.
  engine::Ref<engine::FeedbackPlayer> feedback_matchStart;
  engine::Ref<engine::ui::Button> btnBattle;
  // Shown in place of `idleContent` for the wait: the search line and then the opponent.
  engine::Ref<engine::GameObject> matchingContent;
  engine::Ref<engine::GameObject> idleContent;
  engine::Ref<engine::ui::Text> txt_matching;
  engine::Ref<engine::ui::Text> txt_opponent;
  float OpponentRevealSeconds = 0.6f;
  // The switch between the shipped recorded games and the player's own as the opponent; shown
  // only while the data folder holds one of the player's recordings. Optional.
  engine::Ref<engine::ui::Button> btnChallenge;
  // Shown for an opponent without a name, as on the match screen.
  std::string OpponentPlaceholder = "Opponent";

  // Matches the player against a bot for the next battle (Drovane::CreateBot).
  static void CreateBot();

  // Reads the level and experience from the player record.
  void Init() override;
  void OnBattleClicked();
  // Switches the opponent between the shipped recorded games and the player's own.
  void OnChallengeClicked();
  bool IsMatching() const { return matching_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ListenToButton();
  engine::Routine StartGame();
  void ShowOpponent();
  void ShowChallenge();

  engine::Connection battleClicked_;
  engine::Connection challengeClicked_;
  // The button is authored after the panel is added, so the panel listens from its start on.
  bool started_ = false;
  bool matching_ = false;
};

}  // namespace Kelvora::Mirrowen
