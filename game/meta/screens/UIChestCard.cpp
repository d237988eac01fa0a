/*
 * Fills one card of an opened chest and later turns it face up. Init copies the module's look,
 * level and upgrade progress from the shape, the player record and the registry's table, and
 * leaves the face and back alone. Awake and RevealCard are what switch those two, both going by
 * revealed_. Init reads the record once, so later changes to it do not reach the card.
 */
#include "game/meta/screens/UIChestCard.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "game/build/ShapesDBSO.h"
#include "game/combat/DroneDB.h"
#include "game/core/SOReferenceProvider.h"
#include "game/production/Module_Test.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {
namespace {

std::int32_t Entry(const std::map<std::int32_t, std::int32_t>& entries, std::int32_t id) {
  // Looks up without inserting; a module without an entry counts as 0.
  const auto found = entries.find(id);
  return found == entries.end() ? 0 : found->second;
}

void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
  if (engine::ui::Text* shown = label.get()) shown->text = std::move(text);
}

// The unit's drone icon, or empty for a module that makes no drones.
std::string DroneIcon(const ShapeTemplate& shape) {
  const auto& values = shape.definition.module.values;
  const auto* unit = values ? values->As<Gameplay::UnitModuleValues>() : nullptr;
  if (unit == nullptr) return {};
  const auto* registry = Helper::SOReferenceProvider::Instance();
  const DroneDB* drones = registry != nullptr ? registry->DronesDB() : nullptr;
  const DroneTemplate* drone = drones != nullptr ? drones->GetDroneByID(unit->droneId) : nullptr;
  return drone != nullptr ? drone->definition.DisplayIcon : std::string();
}

}  // namespace

void UIChestCard::Awake() {
  // Goes by the flag rather than assuming a hidden face, so a card revealed before Awake stays
  // face up.
  engine::SetActive(face, revealed_);
  engine::SetActive(back, !revealed_);
}

void UIChestCard::Init(bool isModuleUnlock, const ShapeTemplate& shape, int count) {
  isModuleUnlock_ = isModuleUnlock;
  moduleId_ = shape.ShapeID();
  const auto& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  const auto* registry = Helper::SOReferenceProvider::Instance();
  const ShapesDBSO* shapes = registry != nullptr ? registry->ShapesDB() : nullptr;

  if (engine::ui::Image* icon = moduleIcon.get()) {
    icon->sprite = shape.definition.glyph;
    icon->SetColor(shape.definition.colour);
  }
  // An empty icon name also hides the image object, so a module without drones leaves no blank
  // picture.
  const std::string droneIcon = DroneIcon(shape);
  if (engine::ui::Image* icon = unitIcon.get()) icon->sprite = droneIcon;
  if (engine::ui::Image* icon = unitIcon.get()) icon->gameObject().SetActive(!droneIcon.empty());

  // The level becomes an index below, so a negative stored value is raised to 0.
  const std::int32_t level = std::max(Entry(record.ModuleMetaLevel, moduleId_), 0);
  const std::int32_t have = Entry(record.ModuleUpgradeCards, moduleId_);
  // Stands in for the table when there is no shape database. It is empty, so every level then
  // counts as the top and the card reads "MAX".
  const std::vector<int> none;
  const std::vector<int>& required = shapes != nullptr ? shapes->CardsRequiredForUpgrade() : none;
  // A module at the top of the table has no next upgrade to count towards.
  const bool atTop = static_cast<std::size_t>(level) >= required.size();
  // The entry at index `level` is the price of leaving that level. With a table of 4 entries,
  // levels 0 to 3 have a next upgrade and level 4 is the top.
  const int need = atTop ? 0 : required[static_cast<std::size_t>(level)];

  SetText(txt_ModuleName, shape.definition.DisplayName);
  engine::SetActive(newLabel, isModuleUnlock);
  SetText(txt_Progress, atTop ? std::string("MAX") : fmt::format("{0}/{1}", have, need));
  // Widened before adding 1, so the largest 32-bit level cannot overflow.
  SetText(txt_Level, fmt::format("Level - {0}", static_cast<std::int64_t>(level) + 1));
  const bool full = need <= have;
  if (engine::ui::FillBar* bar = progress.get()) {
    // At the top `need` is 0, which gives a full bar and avoids dividing by zero. Otherwise 3 of 4
    // cards give 0.75, and a surplus is clamped to 1.
    bar->SetFill(need <= 0 ? 1.0f
                           : std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f));
    bar->SetFillColor(full ? progress_full : progress_partial);
  }
  // At the top the bar can be full with nothing left to buy, so the arrow needs both conditions.
  engine::SetActive(arrow, full && !atTop);
  std::string countText;
  if (count > 0) {
    // The authored format may be malformed; the count is then shown in a fixed "+3" style. A count
    // of 0 or less leaves the text empty.
    try {
      countText = fmt::format(fmt::runtime(countFormat), count);
    } catch (const fmt::format_error&) {
      countText = fmt::format("+{}", count);
    }
  }
  SetText(txt_Count, countText);
}

void UIChestCard::RevealCard() {
  revealed_ = true;
  engine::SetActive(face, true);
  engine::SetActive(back, false);
  if (engine::FeedbackPlayer* feedback = revealFeedback.get()) feedback->Play();
}

}  // namespace Kelvora::Drovane
