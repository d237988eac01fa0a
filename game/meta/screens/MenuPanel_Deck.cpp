/*
 * Runs the deck page as a two-step pick: a tapped collection card is held in `cardToSwap_`, then a
 * tap on a deck slot puts its module there, while TryUpgrade spends cards on it instead.
 * ModuleDeck applies the rules to the player record, using `catalogue_`, this page's own copy of
 * the deck catalogue. After a successful swap or upgrade the cards are redrawn from the record and
 * the record is saved. Collection cards are instantiated once and refreshed from then on.
 */
#include "game/meta/screens/MenuPanel_Deck.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/build/ShapesDBSO.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/core/TutorialRequest.h"
#include "game/match/AnnouncementManager.h"
#include "game/production/Module_Test.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {
namespace {

// Null while there is no registry or it has no shape catalogue, so each caller checks before use.
const ShapesDBSO* Shapes() {
  const auto* registry = Helper::SOReferenceProvider::Instance();
  return registry != nullptr ? registry->ShapesDB() : nullptr;
}

// Decides the collection group: modules with unit values count as attack, and the rest, including
// those with no values at all, as support.
bool IsUnitModule(const ShapeTemplate& shape) {
  const auto& values = shape.definition.module.values;
  return values != nullptr && values->As<Gameplay::UnitModuleValues>() != nullptr;
}

SaveSystem::UserDataBlob& Record() {
  return Pelliq::GameDataManager::GetInstance().PlayerData();
}

}  // namespace

void MenuPanel_Deck::Init() {
  // The menu is built before the boot's registry step: the catalogue is read again on Show.
  if (const ShapesDBSO* shapes = Shapes()) catalogue_ = shapes->GetDeckCatalogue();
  engine::SetActive(infoPanel, false);
}

void MenuPanel_Deck::Show() {
  // The base call comes first, so the page still appears when the missing catalogue ends this
  // method early.
  Mirrowen::BaseMenuPanel::Show();
  RequestTutorialScreen(FTUEScreens::MODULE_UPGRADE);
  const ShapesDBSO* shapes = Shapes();
  if (shapes == nullptr) {
    engine::Log::Error("MenuPanel_Deck: no shape catalogue; the deck page stays empty");
    return;
  }
  catalogue_ = shapes->GetDeckCatalogue();
  // Built on the first Show that finds a catalogue; a build that placed no card leaves the list
  // empty and is tried again on the next Show.
  if (cardsInCollection_.empty()) BuildCollection();
  ClearSelection();
  engine::SetActive(infoPanel, false);
  RefreshDeck();
  RefreshCollection();
  RefreshMarker();
}

void MenuPanel_Deck::BuildCollection() {
  const ShapesDBSO* shapes = Shapes();
  if (shapes == nullptr || !collectionCardTemplate) return;
  // One counter per group, attack first, so each container fills its own grid from index 0.
  int placed[2] = {0, 0};
  const engine::Ref<MenuPanel_Deck> self(this);
  for (const ShapeTemplate& shape : shapes->GetAllShapes()) {
    const bool attack = IsUnitModule(shape);
    engine::GameObject* container =
        attack ? cardsCollectionContainer_ATTACK.get() : cardsCollectionContainer_SUPP.get();
    if (container == nullptr) continue;
    ModuleCardView& card = collectionCardTemplate->Instantiate(container->transform());
    card.gameObject().SetName("Collection Card " + std::to_string(shape.ShapeID()));
    const int index = placed[attack ? 0 : 1]++;
    if (auto* rect = card.gameObject().GetComponent<engine::ui::RectTransform>()) {
      // Cells fill row by row, and the half-size offset places the card's centre. With the default
      // sizes and 6 columns, index 7 is column 1, row 1: x = 178 + 83 = 261 and y = 222 + 105 =
      // 327. `collectionColumns` must not be 0, as it divides the index.
      const int column = index % collectionColumns;
      const int row = index / collectionColumns;
      rect->SetAnchor({0.0f, 0.0f});
      rect->sizeDelta = {collectionCardSize.x, collectionCardSize.y};
      rect->anchoredPosition = {
          static_cast<float>(column) * (collectionCardSize.x + collectionGap) + collectionCardSize.x / 2.0f,
          static_cast<float>(row) * (collectionCardSize.y + collectionGap) + collectionCardSize.y / 2.0f};
    }
    // The callback keeps a Ref and looks the panel up at each tap, so a tap that finds no panel
    // does nothing.
    card.Init(shape, false, catalogue_, [self](ModuleCardView& view) {
      if (MenuPanel_Deck* panel = self.get()) panel->OnCollectionCardClicked(view);
    });
    cardsInCollection_.emplace_back(&card);
  }
}

// Fills the authored cards from the front with the slots to show; a card without a slot or a known
// shape is switched off, and comes back once a later refresh finds one for it.
void MenuPanel_Deck::RefreshDeck() {
  const ShapesDBSO* shapes = Shapes();
  const std::vector<DeckSlot> slots = ModuleDeck::ShownSlots(Record(), catalogue_);
  const engine::Ref<MenuPanel_Deck> self(this);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    ModuleCardView* card = cards[i].get();
    if (card == nullptr) continue;
    const ShapeTemplate* shape =
        i < slots.size() && shapes != nullptr ? shapes->GetShape(slots[i].ModuleId) : nullptr;
    card->gameObject().SetActive(shape != nullptr);
    if (shape == nullptr) continue;
    card->Init(
        *shape, true, catalogue_,
        [self](ModuleCardView& view) {
          if (MenuPanel_Deck* panel = self.get()) panel->OnDeckCardClicked(view);
        },
        slots[i].Position);
  }
}

void MenuPanel_Deck::RefreshCollection() {
  for (ModuleCardView* card : engine::Live(cardsInCollection_)) card->UpdateUI();
  // The information panel's card is not in `cardsInCollection_`, so it needs its own update.
  if (ModuleCardView* info = infoCardView.get()) info->UpdateUI();
}

void MenuPanel_Deck::RefreshMarker() {
  engine::SetActive(notifMarker, ModuleDeck::AnyUpgradable(Record(), catalogue_));
}

void MenuPanel_Deck::Update() {
  // An empty id list means no usable catalogue has been read yet, so the read is retried on each
  // update until ids arrive; AnyUpgradable depends on it.
  if (catalogue_.ModuleIds.empty()) {
    if (const ShapesDBSO* shapes = Shapes()) catalogue_ = shapes->GetDeckCatalogue();
  }
  RefreshMarker();
}

// Also drops a reference whose card no longer exists, so it is fine to call with nothing picked.
void MenuPanel_Deck::ClearSelection() {
  if (ModuleCardView* selected = cardToSwap_.get()) selected->SetSelected(false);
  cardToSwap_ = {};
}

void MenuPanel_Deck::OnMaskClicked() {
  engine::SetActive(infoPanel, false);
  ClearSelection();
}

void MenuPanel_Deck::OnCollectionCardClicked(ModuleCardView& view) {
  // A tap on a locked or empty card is ignored and leaves an earlier pick in place.
  if (view.IsLocked() || view.HoldingShape() == nullptr) return;
  // Must come before the new pick is stored, or the previous card would keep its highlight.
  ClearSelection();
  cardToSwap_ = engine::Ref<ModuleCardView>(&view);
  view.SetSelected(true);
  engine::SetActive(infoPanel, true);
  const ShapeTemplate& shape = *view.HoldingShape();
  if (UpgradePanel* stats = modInfoPanel.get()) stats->Init(shape);
  if (engine::ui::Text* text = moduleDesc.get()) text->text = shape.definition.DisplayDescription;
  if (engine::ui::Text* text = moduleName.get()) text->text = shape.definition.DisplayName;
  if (ModuleCardView* info = infoCardView.get()) info->Init(shape, false, catalogue_, nullptr);
}

// Second step of the swap: without a picked collection card the tap does nothing. Once past that
// check the pick is dropped whether or not the swap succeeds, but only a success redraws and
// saves.
void MenuPanel_Deck::OnDeckCardClicked(ModuleCardView& view) {
  ModuleCardView* selected = cardToSwap_.get();
  if (selected == nullptr || selected->HoldingShape() == nullptr) return;
  engine::SetActive(infoPanel, false);
  view.HideOptions();
  const ShapeTemplate& shape = *selected->HoldingShape();
  // The tapped slot's own position, so a deck holding a module twice changes the slot tapped.
  if (ModuleDeck::Swap(Record(), catalogue_, view.DeckPosition(), shape.ShapeID())) {
    ClearSelection();
    RefreshDeck();
    RefreshCollection();
    Save();
    return;
  }
  ClearSelection();
}

void MenuPanel_Deck::TryUpgrade() {
  ModuleCardView* selected = cardToSwap_.get();
  if (selected == nullptr || selected->HoldingShape() == nullptr) return;
  const ShapeTemplate& shape = *selected->HoldingShape();
  const UpgradeResult result =
      ModuleDeck::TryUpgrade(Record(), catalogue_, shape.ShapeID(), shape.definition.DisplayName);
  if (result == UpgradeResult::NotEnoughCards) {
    if (engine::FeedbackPlayer* feedback = OnUpgradeFailed.get()) feedback->Play();
    // The failure feedback plays on every refusal; only the banner is throttled, so quick repeated
    // taps do not stack announcements.
    if (refusals_.Allow(time().time(), delayBetweenAnnouncements)) {
      if (AnnouncementManager* banners = AnnouncementManager::Instance())
        banners->ShowAnnouncement(kNotEnoughCards);
    }
    return;
  }
  // The highest level and an unknown module end here silently, with nothing redrawn or saved.
  // After a success the pick is kept, so the same module can be upgraded again at once.
  if (result != UpgradeResult::Upgraded) return;
  // The deck slots and the stats show the new level at once, not when the page is next built.
  RefreshDeck();
  RefreshCollection();
  if (UpgradePanel* stats = modInfoPanel.get()) stats->Init(shape);
  RefreshMarker();
  Save();
  if (engine::FeedbackPlayer* feedback = OnUpgradeSuccess.get()) feedback->Play();
}

void MenuPanel_Deck::Save() {
  Pelliq::GameDataManager::GetInstance().SaveData();
}

}  // namespace Kelvora::Drovane
