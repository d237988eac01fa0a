#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Text.h"
#include "game/match/AnnouncementThrottle.h"
#include "game/meta/ModuleDeck.h"
#include "game/meta/screens/BaseMenuPanel.h"
#include "game/meta/screens/ModuleCardView.h"
#include "game/meta/screens/UpgradePanel.h"

namespace Kelvora::Drovane {

// The deck page: the deck's slots, the collection by attack (unit) and support modules, and
// the information panel of a picked collection card with its stats and the upgrade. A tap on
// a collection card picks it, a tap on a deck slot then puts it in that slot.
class MenuPanel_Deck : public Mirrowen::BaseMenuPanel {
 public:
  static constexpr const char* kNotEnoughCards = "Not enough cards";

  // Authored: the deck slots in slot order; the collection's card and where its two groups go
  // (cards laid out in rows of `collectionColumns`, `collectionCardSize` apart by
  // `collectionGap`); the information panel with its card, stats, name and description; the
  // upgrade's feedbacks; the marker shown while some module can be upgraded.
  std::vector<engine::Ref<ModuleCardView>> cards;
  std::shared_ptr<const engine::Prefab<ModuleCardView>> collectionCardTemplate;
  engine::Ref<engine::GameObject> cardsCollectionContainer_ATTACK;
  engine::Ref<engine::GameObject> cardsCollectionContainer_SUPP;
  engine::Vec2 collectionCardSize{166.0f, 210.0f};
  float collectionGap = 12.0f;
  int collectionColumns = 6;
  engine::Ref<UpgradePanel> modInfoPanel;
  engine::Ref<engine::GameObject> infoPanel;
  engine::Ref<ModuleCardView> infoCardView;
  engine::Ref<engine::ui::Text> moduleDesc;
  engine::Ref<engine::ui::Text> moduleName;
  engine::Ref<engine::FeedbackPlayer> OnUpgradeSuccess;
  engine::Ref<engine::FeedbackPlayer> OnUpgradeFailed;
  engine::Ref<engine::GameObject> notifMarker;
  // Seconds of game time between two "Not enough cards" banners.
  float delayBetweenAnnouncements = 1.0f;

  void Init() override;
  void Show() override;
  void OnMaskClicked();
  void TryUpgrade();
  void OnDeckCardClicked(ModuleCardView& view);
  void OnCollectionCardClicked(ModuleCardView& view);

  const std::vector<engine::Ref<ModuleCardView>>& cardsInCollection() const { return cardsInCollection_; }
  const ModuleCardView* cardToSwap() const { return cardToSwap_.get(); }

  // The marker follows the record, which the rewards change while the page is away.
  void Update() override;

 private:
  void BuildCollection();
  void RefreshDeck();
  void RefreshCollection();
  void RefreshMarker();
  void ClearSelection();
  void Save();

  DeckCatalogue catalogue_;
  std::vector<engine::Ref<ModuleCardView>> cardsInCollection_;
  engine::Ref<ModuleCardView> cardToSwap_;
  AnnouncementThrottle refusals_;
};

}  // namespace Kelvora::Drovane
