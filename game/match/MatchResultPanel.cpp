/*
 * Turns the game-over event into a filled result panel. The subscription is taken in OnEnable and
 * reset in OnDisable, and the handler writes the texts before it shows the panel. They are a
 * snapshot of that moment and do not follow later changes.
 */
#include "game/match/MatchResultPanel.h"

#include <fmt/format.h>

#include "game/core/EventSubscription.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/meta/CurrencyManager.h"

void MatchResultPanel::Awake() {
  engine::SetActive(panel, false);
}

void MatchResultPanel::OnEnable() {
  gameOver_ =
      EventSubscription(EventID::EVENT_GAME_OVER, Callback::Bind(this, &MatchResultPanel::OnGameOver));
}

void MatchResultPanel::OnDisable() {
  gameOver_.Reset();
}

void MatchResultPanel::OnGameOver(const std::any& arg) {
  const bool* won = std::any_cast<bool>(&arg);
  // The payload must hold exactly a bool: an int 1, for example, casts to null and the panel stays
  // hidden.
  if (won == nullptr) return;
  const GameplayManager* match = GameplayManager::Instance();
  if (engine::ui::Text* text = title.get()) {
    text->text = match != nullptr ? (*won ? match->settings.VictoryText : match->settings.DefeatText)
                                  : (*won ? "Victory" : "Defeat");
  }
  if (engine::ui::Text* text = score.get(); text != nullptr && match != nullptr) {
    text->text = fmt::format("{}  -  {}", match->PlayerScore(), match->EnemyScore());
  }
  if (engine::ui::Text* text = coins.get()) {
    const auto* currencies = Kelvora::Pelliq::CurrencyManager::Instance();
    // This is the whole coin balance, not what the match earned; without a currency manager the
    // text is cleared.
    text->text =
        currencies != nullptr
            ? fmt::format("{} <sprite=0>", currencies->GetCurrencyCount(Kelvora::CurrencyType::CURRENCY_COIN))
            : std::string();
  }
  engine::SetActive(panel, true);
  shown_ = true;
}

void MatchResultPanel::ReturnToMenu() {
  if (GameplayManager* match = GameplayManager::Instance()) match->ReturnToMenu();
}
