/*
 * Runs the end of a match from the game-over event to the return to the menu. HandleGameOver shows
 * the result, has the rewards granted and saved, and starts ProgressXPOverLevels, which plays the
 * stored outcome on the experience bar. When that is done the chest cards are built and either the
 * continue or the chest button appears. OpenChest then starts RevealCards, which ends by showing
 * the chest's own continue button. The flags handled_, xpShown_, chestOpened_ and leaving_ keep
 * these stages in order and stop them from running twice.
 */
#include "game/meta/screens/UIGameOver.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/build/ShapesDBSO.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/meta/RewardsDB.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {
namespace {

void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
  if (engine::ui::Text* shown = label.get()) shown->text = std::move(text);
}

void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* control = button.get()) control->gameObject().SetActive(shown);
}

void ColourMarkers(const std::vector<engine::Ref<engine::ui::Image>>& markers, int score,
                   engine::Color filled, engine::Color empty) {
  // The score is raised to 0 before the cast, since a negative one would turn into a huge unsigned
  // number and fill every marker. A score of 2 over 3 markers fills the first two.
  for (std::size_t i = 0; i < markers.size(); ++i) {
    if (engine::ui::Image* marker = markers[i].get())
      marker->SetColor(i < static_cast<std::size_t>(std::max(score, 0)) ? filled : empty);
  }
}

RewardCatalogue CatalogueOf(const ShapesDBSO* shapes) {
  RewardCatalogue catalogue;
  // Without a shape database the catalogue keeps its defaults and lists no modules.
  if (shapes == nullptr) return catalogue;
  for (const ShapeTemplate& shape : shapes->GetAllShapes()) catalogue.ModuleIds.push_back(shape.ShapeID());
  catalogue.MaxMetaLevel = shapes->MaxMetaLevel();
  return catalogue;
}

}  // namespace

void UIGameOver::Awake() {
  // The tables are looked up only here. If the registry is absent now, both pointers stay null and
  // HandleGameOver takes its branch without rewards.
  if (const auto* registry = Helper::SOReferenceProvider::Instance()) {
    rewardsDB_ = registry->RewardsData();
    shapesDB_ = registry->ShapesDB();
  }
  for (const engine::Ref<engine::GameObject>* part : {&container, &panel_win, &panel_lose, &chestContainer})
    engine::SetActive(*part, false);
  for (const engine::Ref<engine::ui::Button>* button : {&btnContinue, &btnContinueChest, &btnChest})
    Show(*button, false);
}

void UIGameOver::OnEnable() {
  gameOver_ = EventSubscription(EventID::EVENT_GAME_OVER, Callback::Bind(this, &UIGameOver::HandleGameOver));
}

void UIGameOver::OnDisable() {
  gameOver_.Reset();
}

void UIGameOver::SetLevelLabel(int level) {
  // The stored level counts from 0; the player sees it from 1, as in the menu and the match.
  SetText(xpLevel, fmt::format("{0}", static_cast<std::int64_t>(level) + 1));
}

void UIGameOver::ShowRoundMarkers(int playerScore, int enemyScore) {
  // Each side over its own markers: a score past them fills them all.
  ColourMarkers(playerHPBars, playerScore, hpFilled_player, hpEmpty);
  ColourMarkers(enemyHPBars, enemyScore, hpFilled_enemy, hpEmpty);
}

void UIGameOver::HandleGameOver(const std::any& arg) {
  // The pointer form of any_cast gives null for a payload that is not a bool. Such an event is
  // ignored before handled_ is set, so a proper one can still follow.
  const bool* won = std::any_cast<bool>(&arg);
  if (won == nullptr) return;
  // A second game over in the same scene would grant everything again.
  if (handled_) return;
  handled_ = true;

  Pelliq::GameDataManager& data = Pelliq::GameDataManager::GetInstance();
  const SaveSystem::UserDataBlob& record = data.PlayerData();
  engine::SetActive(container, true);
  SetText(playerName, "YOU");
  SetText(enemyName, record.CurrentBotName.empty() ? enemyNamePlaceholder : record.CurrentBotName);
  const Gameplay::EnemyAI* playback = opponent.get();
  const std::string replayed = playback != nullptr ? playback->EnemyName() : std::string();
  if (engine::ui::Text* text = recordText.get()) {
    text->gameObject().SetActive(!replayed.empty());
    text->text = "Replayed game: " + replayed;
  }
  // The label and the bar are set from the record before GrantAndSave runs, so the animation
  // starts from the standing before the match.
  SetLevelLabel(std::max(record.XPLevel, 0));
  if (engine::ui::FillBar* bar = xpPreogress.get())
    bar->SetFill(MatchRewards::Fill(record.CurrentXP, record.TargetXP));

  const GameplayManager* match = GameplayManager::Instance();
  if (match != nullptr) ShowRoundMarkers(match->PlayerScore(), match->EnemyScore());
  engine::SetActive(panel_win, *won);
  engine::SetActive(panel_lose, !*won);
  SetText(winTitle, match != nullptr ? match->settings.VictoryText : "Victory");
  SetText(loseTitle, match != nullptr ? match->settings.DefeatText : "Defeat");

  // With no reward tables the record is still saved and the player can still leave. outcome_ stays
  // empty, so OpenChest does nothing.
  if (rewardsDB_ == nullptr) {
    engine::Log::Error("UIGameOver: no reward tables; the match grants nothing");
    data.SaveData();
    SetText(GemText, "0");
    SetText(xpText, "0");
    xpShown_ = true;
    Show(btnContinue, true);
    return;
  }
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  // The lambda supplies the experience target of a level, or 0 when there is no registry.
  outcome_ = MatchRewards::GrantAndSave(*rewardsDB_, *won, CatalogueOf(shapesDB_), [registry](int level) {
    return registry != nullptr ? registry->GetPlayerTargetXP(level) : 0;
  });
  SetText(GemText, fmt::format("{0}", outcome_->Gems));
  SetText(xpText, fmt::format("{0}", outcome_->XPGain));
  // Must come after outcome_ is set, because the routine reads it without checking.
  StartRoutine(ProgressXPOverLevels());
}

engine::Routine UIGameOver::AnimateXPProgress(float from, float to, float duration) {
  engine::ui::FillBar* bar = xpPreogress.get();
  float elapsed = 0.0f;
  // A duration of 0 or less skips the loop, and with it the division, and the bar jumps straight
  // to `to`.
  while (elapsed < duration) {
    if (bar != nullptr) bar->SetFill(from + std::clamp(elapsed / duration, 0.0f, 1.0f) * (to - from));
    elapsed += time().deltaTime();
    co_await engine::NextFrame{};
  }
  // The loop ends once the time is used up, usually short of a fill of exactly `to`, so the end
  // value is set here.
  if (bar != nullptr) bar->SetFill(to);
}

engine::Routine UIGameOver::ProgressXPOverLevels() {
  for (const XPStep& step : outcome_->Steps) {
    // Waits for each stretch to finish, so the stretches play one after another.
    co_await AnimateXPProgress(step.From, step.To, levelFillDuration);
    if (step.LevelsUp) {
      // SetLevelLabel adds its own 1 for display: a step with Level 2 that levels up passes 3, and
      // the player reads 4.
      SetLevelLabel(engine::SaturatingAdd(step.Level, 1));
      // The next level begins with an empty bar.
      if (engine::ui::FillBar* bar = xpPreogress.get()) bar->SetFill(0.0f);
    }
  }
  // The cards are built before xpShown_ is set, and OpenChest requires that flag, so a chest
  // cannot open before its cards exist.
  RewardPlayer();
  xpShown_ = true;
  const bool levelled = outcome_->LevelsGained() > 0;
  // Exactly one of the two buttons is offered. With a level gained, the way on leads through the
  // chest.
  Show(btnContinue, !levelled);
  Show(btnChest, levelled);
}

void UIGameOver::RewardPlayer() {
  // Builds the cards from what was already granted and adds nothing to the record. If the
  // template, the parent or the shape database is missing, the list stays empty and the chest can
  // still be opened.
  chestCards_.clear();
  engine::GameObject* parent = chestCardsParent.get();
  if (!chestCardTemplate || parent == nullptr || shapesDB_ == nullptr) return;
  for (const ChestCardGrant& grant : outcome_->Cards) {
    const ShapeTemplate* shape = shapesDB_->GetShape(grant.ModuleId);
    // A grant whose module is not in the database gets no card; PlaceCards counts the created
    // cards, so no gap is left.
    if (shape == nullptr) continue;
    UIChestCard& card = chestCardTemplate->Instantiate(parent->transform());
    card.Init(grant.IsModuleUnlock, *shape, grant.Count);
    chestCards_.emplace_back(card);
  }
  PlaceCards();
}

void UIGameOver::PlaceCards() {
  const auto* area = chestCardsParent ? chestCardsParent->GetComponent<engine::ui::RectTransform>() : nullptr;
  const float width = area != nullptr ? area->sizeDelta.x : 0.0f;
  // At least 1, because the row arithmetic divides by it.
  const std::size_t perRow = static_cast<std::size_t>(std::max(cardsPerRow, 1));
  const std::size_t count = chestCards_.size();
  for (std::size_t i = 0; i < count; ++i) {
    UIChestCard* card = chestCards_[i].get();
    auto* rect = card != nullptr ? card->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr) continue;
    const std::size_t row = i / perRow;
    // The last row may be shorter and is centred by its own width. It holds at least one card,
    // since i is below count, so inRow - 1 cannot wrap around.
    const std::size_t inRow = std::min(perRow, count - row * perRow);
    const engine::Vec2 size = rect->sizeDelta;
    const float rowWidth = static_cast<float>(inRow) * size.x + static_cast<float>(inRow - 1) * cardSpacing;
    // With a width of 400, cards 100 wide and a spacing of 16, a row of three takes 332 and starts
    // at 34, so its cards get x = 84, 200 and 316. A row of two takes 216, starts at 92 and gives
    // 142 and 258.
    const float left = (width - rowWidth) / 2.0f;
    // The x and y below are measured from the parent's (0, 0) corner, so the anchor has to be
    // there too. Later rows get a larger y.
    rect->SetAnchor({0.0f, 0.0f});
    rect->anchoredPosition = {left + static_cast<float>(i % perRow) * (size.x + cardSpacing) + size.x / 2.0f,
                              static_cast<float>(row) * (size.y + cardSpacing) + size.y / 2.0f};
  }
}

void UIGameOver::OpenChest() {
  // Ignores taps that come too early, a second opening, and a match that gained no level.
  if (chestOpened_ || !outcome_ || outcome_->LevelsGained() <= 0 || !xpShown_) return;
  chestOpened_ = true;
  Show(btnChest, false);
  engine::SetActive(chestContainer, true);
  StartRoutine(RevealCards());
}

engine::Routine UIGameOver::RevealCards() {
  // Both waits precede the first card. With the default delays and three cards, they turn at 0.85,
  // 1.2 and 1.55 seconds, and the button follows at 1.9.
  co_await engine::WaitSeconds(initDelay);
  co_await engine::WaitSeconds(delayBetweenCards);
  for (const engine::Ref<UIChestCard>& card : chestCards_) {
    // A card that is gone is skipped, but its delay still passes.
    if (UIChestCard* shown = card.get()) shown->RevealCard();
    co_await engine::WaitSeconds(delayBetweenCards);
  }
  cardsRevealed_ = true;
  Show(btnContinueChest, true);
}

void UIGameOver::GoToMenu() {
  // A repeated tap must not ask for the scene change twice.
  if (leaving_) return;
  leaving_ = true;
  // A running match handles the return itself; the scene request below is only for when there is
  // none.
  if (GameplayManager* match = GameplayManager::Instance()) {
    match->ReturnToMenu();
    return;
  }
  EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EMainMenu));
}

}  // namespace Kelvora::Drovane
