/*
 * Shows one drone type's card and turns a press on it into a bus event. Each feeding module gets
 * its own bar through UpdateFiller, kept in fillerMap_ in order of first use, and adding or
 * clearing bars lays out the progress container again at once. The click connection is made on
 * enable and dropped on disable.
 */
#include "game/production/UICardHolder.h"

#include <algorithm>
#include <any>

#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventController.h"
#include "game/ship/modules/BaseModule.h"

namespace Kelvora::Drovane::Gameplay {

void UICardHolder::Init(const std::string& name, const std::string& icon) {
  if (engine::ui::Text* label = cardName.get()) label->text = name;
  if (engine::ui::Image* image = cardIcon.get()) image->sprite = icon;
  ResetFillers();
}

void UICardHolder::UpdateFiller(BaseModule& module, float fraction) {
  auto entry = std::find_if(fillerMap_.begin(), fillerMap_.end(),
                            [&](const auto& pair) { return pair.first.get() == &module; });
  // An entry can outlive its bar. It then gets a new one in place, so the module keeps its
  // position in the list and is not entered twice.
  if (entry == fillerMap_.end() || !entry->second) {
    engine::GameObject* container = progressContainer.get();
    if (container == nullptr || fillBarTemplate == nullptr) return;
    engine::ui::FillBar& bar = fillBarTemplate->Instantiate(container->transform());
    if (entry == fillerMap_.end()) {
      fillerMap_.emplace_back(engine::Ref<BaseModule>(module), &bar);
      // emplace_back invalidates the old end iterator and may move the elements, so entry is set
      // again before it is used below.
      entry = std::prev(fillerMap_.end());
    } else {
      entry->second = &bar;
    }
    RebuildLayout();
  }
  entry->second->SetFill(std::clamp(fraction, 0.0f, 1.0f));
}

void UICardHolder::UpdateUI(float progress, const std::string& text) {
  if (engine::ui::FillBar* bar = cardProgressFiller.get()) bar->SetFill(progress);
  if (engine::ui::Text* label = cardText.get()) label->text = text;
}

void UICardHolder::ResetFillers() {
  for (auto& [module, bar] : fillerMap_) {
    if (engine::ui::FillBar* filler = bar.get()) {
      // Gone from the layout at once, destroyed at the end of the frame.
      filler->gameObject().SetActive(false);
      engine::Destroy(filler->gameObject());
    }
  }
  fillerMap_.clear();
  RebuildLayout();
}

std::vector<engine::ui::FillBar*> UICardHolder::Fillers() const {
  std::vector<engine::ui::FillBar*> bars;
  for (const auto& [module, bar] : fillerMap_) {
    if (engine::ui::FillBar* filler = bar.get();
        filler != nullptr && !filler->gameObject().IsDestroyPending())
      bars.push_back(filler);
  }
  return bars;
}

void UICardHolder::OnEnable() {
  if (engine::ui::Button* button = cardButton.get())
    clicked_ = button->onClick().Connect([this] { OnClicked(); });
}

void UICardHolder::OnDisable() {
  clicked_.Reset();
}

void UICardHolder::RebuildLayout() {
  engine::GameObject* container = progressContainer.get();
  if (container == nullptr) return;
  if (auto* rect = container->GetComponent<engine::ui::RectTransform>())
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void UICardHolder::OnClicked() {
  // The any_cast in PlayerUnitSpawner matches the exact type, so the payload must stay a
  // UICardHolder* and not become a base or const pointer.
  EventController::TriggerEvent(EventID::EVENT_MODULE_CARD_CLICKED, std::any(this));
}

}  // namespace Kelvora::Drovane::Gameplay
