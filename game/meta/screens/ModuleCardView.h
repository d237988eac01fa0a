#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kelvora::Drovane {

struct DeckCatalogue;
struct ShapeTemplate;

// A module's card on the deck page, in a deck slot or in the collection: its name, glyph, meta
// level, the cards held against the next upgrade, and whether it is locked or upgradable.
class ModuleCardView : public engine::Component {
 public:
  using Callback = std::function<void(ModuleCardView&)>;

  // Authored references; any may be empty.
  engine::Ref<engine::GameObject> optionsContainer;
  engine::Ref<engine::GameObject> lockedContainer;
  engine::Ref<engine::GameObject> droneContainer;
  engine::Ref<engine::ui::Image> headerImage;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Image> droneIcon;
  engine::Ref<engine::ui::FillBar> progressFiller;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> text_level;
  engine::Ref<engine::ui::Text> text_cardProgress;
  engine::Ref<engine::GameObject> arrow_upgrade;
  engine::Color colorForInDeck{0.18f, 0.77f, 0.71f, 1.0f};
  engine::Color colorForNotInDeck{0.08f, 0.13f, 0.24f, 1.0f};
  // The header of the collection card picked for a swap.
  engine::Color colorSelected{1.0f, 0.7f, 0.28f, 1.0f};
  engine::Color clrCardProg_full{0.18f, 0.77f, 0.71f, 1.0f};
  engine::Color clrCardProg_partial{1.0f, 0.7f, 0.28f, 1.0f};

  // Shows `shape` read against `catalogue` (which must outlive the card). A deck card stands
  // at `deckPosition` of the record's deck. `callback` runs on a tap; none: the tap does nothing.
  void Init(const ShapeTemplate& shape, bool deckCard, const DeckCatalogue& catalogue, Callback callback,
            std::size_t deckPosition = 0);
  // Reads the record again: lock, deck membership, level and card progress.
  void UpdateUI();
  void OnCardClicked();
  void ShowOptions();
  void HideOptions();
  void SetSelected(bool selected);

  const ShapeTemplate* HoldingShape() const { return shape_; }
  bool IsDeckCard() const { return isDeckCard_; }
  bool CanUpgrade() const { return canUpgrade_; }
  bool IsLocked() const { return locked_; }
  std::size_t DeckPosition() const { return deckPosition_; }

 private:
  const ShapeTemplate* shape_ = nullptr;
  const DeckCatalogue* catalogue_ = nullptr;
  Callback callback_;
  bool isDeckCard_ = false;
  bool canUpgrade_ = false;
  bool locked_ = false;
  bool selected_ = false;
  std::size_t deckPosition_ = 0;
};

}  // namespace Kelvora::Drovane
