/*
 * Shows the player's level and XP, offers the choice of opponent, and runs the wait between the
 * tap on the battle button and the request for the game scene. Init fills the panel from the
 * player record. A battle tap sets matching_ and starts the StartGame coroutine, which creates the
 * bot, shows it and then raises the two events. While matching_ is set, further taps on either
 * button are ignored; OnDisable clears it.
 */
#include "game/shell/MenuPanel_Battle.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SafeNumbers.h"
#include "engine/time/Time.h"
#include "game/core/EventController.h"
#include "game/core/OpponentChoice.h"
#include "game/core/SharedTypes.h"
#include "game/match/ProgressionDBSO.h"
#include "game/opponent/BotMatchmaking.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Mirrowen {

void MenuPanel_Battle::CreateBot() {
  Drovane::CreateBot();
}

void MenuPanel_Battle::Init() {
  const SaveSystem::UserDataBlob& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  // The stored level counts from 0; the player sees it from 1, here as on the match screen.
  if (engine::ui::Text* text = txt_level.get())
    text->text = std::to_string(engine::SaturatingAdd(record.XPLevel, 1));
  // Without a target (a save from before the curve, or a broken one) there is no progress to show.
  if (engine::ui::FillBar* bar = progressFiller.get())
    bar->SetFill(record.TargetXP > 0 ? static_cast<float>(static_cast<double>(record.CurrentXP) /
                                                          static_cast<double>(record.TargetXP))
                                     : 0.0f);
  if (engine::ui::Text* text = txt_xp.get())
    text->text = fmt::format("{} / {} XP", record.CurrentXP, record.TargetXP);
  engine::SetActive(matchingContent, false);
  engine::SetActive(idleContent, true);
  ShowChallenge();
}

void MenuPanel_Battle::ShowChallenge() {
  engine::ui::Button* button = btnChallenge.get();
  if (button == nullptr) return;
  // Without a recording of the player's there is nothing to switch to.
  OpponentChoice& choice = OpponentChoice::Current();
  const bool available = HasOwnRecords();
  // The choice is shared state, so one left on is cleared here before the label reads it.
  if (!available) choice.OwnRecords = false;
  button->gameObject().SetActive(available);
  if (auto* label = button->gameObject().GetComponentInChildren<engine::ui::Text>(true))
    label->text = choice.OwnRecords ? kChallengeOnText : kChallengeOffText;
}

void MenuPanel_Battle::OnChallengeClicked() {
  if (matching_) return;
  OpponentChoice& choice = OpponentChoice::Current();
  choice.OwnRecords = !choice.OwnRecords;
  ShowChallenge();
}

void MenuPanel_Battle::Start() {
  started_ = true;
  ListenToButton();
}

void MenuPanel_Battle::OnEnable() {
  // The first OnEnable comes before Start, so started_ leaves the first connection to Start; later
  // enables restore what OnDisable dropped.
  if (started_) ListenToButton();
}

void MenuPanel_Battle::ListenToButton() {
  if (engine::ui::Button* button = btnBattle.get())
    battleClicked_ = button->onClick().Connect([this] { OnBattleClicked(); });
  if (engine::ui::Button* button = btnChallenge.get())
    challengeClicked_ = button->onClick().Connect([this] { OnChallengeClicked(); });
}

void MenuPanel_Battle::OnDisable() {
  battleClicked_.Reset();
  challengeClicked_.Reset();
  // A wait cut short by the menu going leaves the button as it found it.
  matching_ = false;
  if (engine::ui::Button* button = btnBattle.get()) button->SetInteractable(true);
}

void MenuPanel_Battle::OnBattleClicked() {
  if (matching_) return;
  matching_ = true;
  if (engine::ui::Button* button = btnBattle.get()) button->SetInteractable(false);
  StartRoutine(StartGame());
}

engine::Routine MenuPanel_Battle::StartGame() {
  if (engine::FeedbackPlayer* feedback = feedback_matchStart.get()) feedback->Play();
  engine::SetActive(idleContent, false);
  engine::SetActive(matchingContent, true);
  if (engine::ui::Text* text = txt_matching.get()) text->text = kSearchingText;
  if (engine::ui::Text* text = txt_opponent.get()) text->text.clear();

  const double start = time().timePrecise();
  // The range is put in order first: a negative minimum becomes 0 and a maximum below the minimum
  // is raised to it, so x = 3 and y = 1 give a wait of 3 seconds.
  const float lowest = std::max(BotMatchingTime.x, 0.0f);
  const float wait = engine::Random::Shared().Range(lowest, std::max(BotMatchingTime.y, lowest));
  // The reveal is the tail of the wait, not an addition to it: with a wait of 4 seconds and a
  // reveal of 1.5, the opponent appears after 2.5. A reveal longer than the wait is cut to it, so
  // the opponent is shown without a search first.
  const float reveal = std::clamp(OpponentRevealSeconds, 0.0f, wait);
  co_await engine::WaitSeconds(wait - reveal);

  // ShowOpponent reads the current bot's fields from the record, so the bot is created first.
  CreateBot();
  ShowOpponent();
  // The whole wait counts from the tap, whatever frames the reveal began on.
  const double deadline = start + static_cast<double>(wait);
  // The small margin lets a frame that falls short of the deadline only by rounding count as
  // having reached it.
  co_await engine::WaitUntil([this, deadline] { return time().timePrecise() + 1e-6 >= deadline; });

  // matching_ stays true past this point, so the button remains locked until OnDisable resets it.
  EventController::TriggerEvent(EventID::EVENT_GAME_STARTED, std::any());
  EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EGameScene));
}

void MenuPanel_Battle::ShowOpponent() {
  const SaveSystem::UserDataBlob& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  if (engine::ui::Text* text = txt_opponent.get())
    text->text = record.CurrentBotName.empty() ? OpponentPlaceholder : record.CurrentBotName;
  // The level shown is worked out from the player's own XPLevel and the bot's level modifier.
  if (engine::ui::Text* text = txt_matching.get())
    text->text = fmt::format("{} - LEVEL {}",
                             Drovane::OpponentTierLabel(record.CurrentBotTier, record.CurrentBotLevelMod),
                             Drovane::ShownOpponentLevel(record.XPLevel, record.CurrentBotLevelMod));
}

}  // namespace Kelvora::Mirrowen
