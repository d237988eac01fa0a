#pragma once

#include <any>
#include <vector>

#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/EventSubscription.h"
#include "game/match/AnnouncementThrottle.h"
#include "game/meta/screens/BaseMenuPanel.h"
#include "game/meta/screens/TalentCard.h"

namespace Kelvora::Drovane {

// The menu's talent page: one card per talent of the catalogue; a tap on a card buys its next
// level with gems. A refused purchase is announced at most once per `announcementDelay` seconds
// of game time, so a burst of taps does not stack banners.
class MenuPanel_Talent : public Mirrowen::BaseMenuPanel {
 public:
  // Authored.
  std::vector<engine::Ref<TalentCard>> talentCards;
  engine::Ref<engine::FeedbackPlayer> onUpgradeSuccess;
  engine::Ref<engine::FeedbackPlayer> onUpgradeFailed;
  // Shown while some talent's next level is affordable (on the page's tab, say).
  engine::Ref<engine::GameObject> notifMarker;
  float announcementDelay = 1.0f;

  void Init() override;
  void Show() override;
  void OnCardClicked(TalentCard& card);
  // Shows the marker when any card's next level is affordable.
  void CheckUpgradables();
  // Refreshes every card and the marker, for balances that changed while the page was built.
  void RefreshCards();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCurrencyUpdated(const std::any& arg);

  AnnouncementThrottle refusals_;
  EventSubscription currencyUpdated_;
};

}  // namespace Kelvora::Drovane
