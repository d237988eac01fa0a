/*
 * Shows the talent catalogue on the authored cards, matched by position, and turns a tap on a card
 * into a purchase through TalentsDB. A successful purchase is saved, redrawn and then announced; a
 * refused one gives feedback and a throttled message. While the panel is enabled, gem balance
 * changes also refresh the cards and the marker.
 */
#include "game/meta/screens/MenuPanel_Talent.h"

#include <cstddef>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/core/TutorialRequest.h"
#include "game/match/AnnouncementManager.h"
#include "game/meta/CurrencyUpdateData.h"
#include "game/meta/TalentsDB.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {

void MenuPanel_Talent::Init() {
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const TalentsDB* catalogue = registry != nullptr ? registry->TalentsDB() : nullptr;
  const std::size_t count = catalogue != nullptr ? catalogue->Talents.size() : 0;
  for (std::size_t i = 0; i < talentCards.size(); ++i) {
    TalentCard* card = talentCards[i].get();
    if (card == nullptr) continue;
    // With 3 talents and 5 cards, the cards at indexes 3 and 4 are switched off, as is a card
    // whose catalogue entry is null. Without a registry the count is 0 and no card is shown.
    const bool used = i < count && catalogue->Talents[i] != nullptr;
    if (used) card->Init(catalogue->Talents[i], [this](TalentCard& tapped) { OnCardClicked(tapped); });
    card->gameObject().SetActive(used);
  }
  CheckUpgradables();
}

void MenuPanel_Talent::Show() {
  BaseMenuPanel::Show();
  RequestTutorialScreen(FTUEScreens::TALENT_UPGRADE);
}

// The marker is on when at least one card holds a talent and can pay for it, so it must be
// rechecked whenever levels or gems change.
void MenuPanel_Talent::CheckUpgradables() {
  bool any = false;
  for (const TalentCard* card : engine::Live(talentCards))
    any = any || (card->talent() != nullptr && card->CanSink());
  engine::SetActive(notifMarker, any);
}

void MenuPanel_Talent::RefreshCards() {
  for (TalentCard* card : engine::Live(talentCards)) {
    if (card->talent() != nullptr) card->UpdateUI();
  }
  CheckUpgradables();
}

void MenuPanel_Talent::OnCardClicked(TalentCard& card) {
  Talent* talent = card.talent();
  Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  TalentsDB* catalogue = registry != nullptr ? registry->TalentsDB() : nullptr;
  if (talent == nullptr || catalogue == nullptr) return;

  // Takes the gems and raises the level in both the talent and the record, so the save below must
  // follow it.
  const CallbackMessage result = catalogue->TryUpgradeTalent(*talent);
  if (result.HasSucceeded) {
    if (engine::FeedbackPlayer* feedback = onUpgradeSuccess.get()) feedback->Play();
    // Kept at once with the balances, so a purchase survives the game being killed in the menu.
    Pelliq::GameDataManager::GetInstance().SaveData();
    RefreshCards();
    // Comes last, so listeners are told the new level after it has been saved and drawn.
    TalentsDB::AnnounceUpgrade(*talent);
    return;
  }
  if (engine::FeedbackPlayer* feedback = onUpgradeFailed.get()) feedback->Play();
  // Only the message is throttled; the failure feedback above plays on every refused tap.
  if (!refusals_.Allow(time().time(), announcementDelay)) return;
  if (AnnouncementManager* announcements = AnnouncementManager::Instance())
    announcements->ShowAnnouncement(result.Message);
}

void MenuPanel_Talent::OnEnable() {
  currencyUpdated_ = EventSubscription(EventID::EVENT_CURRENCY_UPDATED,
                                       Callback::Bind(this, &MenuPanel_Talent::OnCurrencyUpdated));
}

void MenuPanel_Talent::OnDisable() {
  currencyUpdated_.Reset();
}

void MenuPanel_Talent::OnCurrencyUpdated(const std::any& arg) {
  // The pointer form of any_cast gives null for a payload of another type instead of throwing, so
  // such an event is ignored. Other currencies are skipped because talents are priced in gems.
  const auto* update = std::any_cast<Pelliq::CurrencyUpdateData>(&arg);
  if (update == nullptr || update->Type != CurrencyType::CURRENCY_GEMS) return;
  RefreshCards();
}

}  // namespace Kelvora::Drovane
