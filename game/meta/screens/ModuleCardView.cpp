/*
 * Draws one module's card from the player record and passes a tap on to the owner's handler. Init
 * stores the shape, the catalogue and the handler, sets the parts that stay fixed for a shape
 * (glyph, name, drone icon), then calls UpdateUI for the parts that depend on the record.
 * SetSelected also goes through UpdateUI. The lock and upgrade flags are set there, so they are
 * only as fresh as its last run.
 */
#include "game/meta/screens/ModuleCardView.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "game/build/ShapesDBSO.h"
#include "game/combat/DroneDB.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/ModuleDeck.h"
#include "game/production/Module_Test.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {
namespace {

void SetText(const engine::Ref<engine::ui::Text>& ref, std::string text) {
  if (engine::ui::Text* label = ref.get()) label->text = std::move(text);
}

// The drone a unit module makes, or null.
const DroneTemplate* DroneOf(const ShapeTemplate& shape) {
  // Each lookup may come up empty: no values, values of another kind, no registry, no drone table.
  // All of them end in null, which Init takes as "no drone to show".
  const auto& values = shape.definition.module.values;
  const auto* unit = values ? values->As<Gameplay::UnitModuleValues>() : nullptr;
  if (unit == nullptr) return nullptr;
  const auto* registry = Helper::SOReferenceProvider::Instance();
  const DroneDB* drones = registry != nullptr ? registry->DronesDB() : nullptr;
  return drones != nullptr ? drones->GetDroneByID(unit->droneId) : nullptr;
}

}  // namespace

void ModuleCardView::Init(const ShapeTemplate& shape, bool deckCard, const DeckCatalogue& catalogue,
                          Callback callback, std::size_t deckPosition) {
  HideOptions();
  // Only the address is kept, so the shape must outlive the card just as the catalogue must.
  shape_ = &shape;
  catalogue_ = &catalogue;
  callback_ = std::move(callback);
  isDeckCard_ = deckCard;
  deckPosition_ = deckPosition;
  selected_ = false;
  if (engine::ui::Image* image = icon.get()) {
    image->sprite = shape.definition.glyph;
    image->SetColor(shape.definition.colour);
  }
  SetText(nameText, shape.definition.DisplayName);
  const DroneTemplate* drone = DroneOf(shape);
  engine::SetActive(droneContainer, drone != nullptr);
  if (engine::ui::Image* image = droneIcon.get(); image != nullptr && drone != nullptr)
    image->sprite = drone->definition.DisplayIcon;
  UpdateUI();
}

void ModuleCardView::UpdateUI() {
  HideOptions();
  // Before Init there is nothing to read; the options are hidden all the same.
  if (shape_ == nullptr || catalogue_ == nullptr) return;
  const auto& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  const std::int32_t id = shape_->ShapeID();
  locked_ = !ModuleDeck::IsUnlocked(record, id);
  engine::SetActive(lockedContainer, locked_);
  if (engine::ui::Image* header = headerImage.get()) {
    // Selection wins over deck membership, so a picked card shows colorSelected whether or not it
    // is in the deck.
    header->SetColor(selected_                          ? colorSelected
                     : ModuleDeck::IsInDeck(record, id) ? colorForInDeck
                                                        : colorForNotInDeck);
  }
  const int level = ModuleDeck::MetaLevel(record, *catalogue_, id);
  SetText(text_level, fmt::format("Level-{0}", level + 1));
  const std::int32_t have = ModuleDeck::Cards(record, id);
  // An empty result means there is no further level. With 3 cards held and 10 needed the bar
  // stands at 0.3 and the text reads "3/10"; with 12 held the bar stops at 1 but the text still
  // reads "12/10".
  const std::optional<int> need = ModuleDeck::CardsForNextLevel(record, *catalogue_, id);
  canUpgrade_ = need.has_value() && have >= *need;
  const bool full = !need.has_value() || have >= *need;
  if (engine::ui::FillBar* bar = progressFiller.get()) {
    bar->SetFillColor(full ? clrCardProg_full : clrCardProg_partial);
    // A missing or non-positive need counts as a full bar, which also keeps the division away from
    // zero.
    bar->SetFill(!need.has_value() || *need <= 0
                     ? 1.0f
                     : std::clamp(static_cast<float>(have) / static_cast<float>(*need), 0.0f, 1.0f));
  }
  // CanUpgrade() ignores the lock; only the arrow combines the two, so callers must check
  // IsLocked() themselves.
  engine::SetActive(arrow_upgrade, canUpgrade_ && !locked_);
  // At the top of the table there is no next upgrade to count towards.
  SetText(text_cardProgress, need.has_value() ? fmt::format("{0}/{1}", have, *need) : std::string("MAX"));
}

void ModuleCardView::OnCardClicked() {
  if (callback_) callback_(*this);
}

void ModuleCardView::ShowOptions() {
  engine::SetActive(optionsContainer, true);
}

void ModuleCardView::HideOptions() {
  engine::SetActive(optionsContainer, false);
}

void ModuleCardView::SetSelected(bool selected) {
  selected_ = selected;
  UpdateUI();
}

}  // namespace Kelvora::Drovane
