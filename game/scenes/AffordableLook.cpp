/*
 * Dims or restores a control's graphics by comparing its price with the coin balance. Enabling
 * subscribes to currency changes and refused taps, and disabling drops both; each relevant change
 * leads through Refresh to Show, which repaints from stored colours.
 */
#include "game/scenes/AffordableLook.h"

#include "engine/render/Tintable.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/CurrencyUpdateData.h"

namespace Kelvora {

namespace {

engine::Tintable* AsTintable(const engine::Ref<engine::Component>& component) {
  return dynamic_cast<engine::Tintable*>(component.get());
}

engine::Color Times(engine::Color colour, engine::Color tint) {
  return {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a * tint.a};
}

}  // namespace

void AffordableLook::OnEnable() {
  currencyUpdated_ =
      EventSubscription(EventID::EVENT_CURRENCY_UPDATED, Callback::Bind(this, &AffordableLook::OnCurrency));
  if (refusals) {
    engine::Ref<AffordableLook> self(*this);
    refusals_ = refusals([self] {
      if (AffordableLook* look = self.get(); look != nullptr && look->refused) look->refused->Play();
    });
  }
  // Coin changes are not heard while disabled, so the look is brought up to date here.
  Refresh();
}

void AffordableLook::OnDisable() {
  currencyUpdated_.Reset();
  refusals_.Reset();
}

bool AffordableLook::Affordable() const {
  const auto* currencies = Pelliq::CurrencyManager::Instance();
  if (currencies == nullptr || !price) return true;
  return currencies->GetCurrencyCount(CurrencyType::CURRENCY_COIN) >= price();
}

void AffordableLook::Refresh() {
  Show(!Affordable());
}

void AffordableLook::OnCurrency(const std::any& arg) {
  // The pointer form of any_cast gives null for another payload type instead of throwing.
  const auto* update = std::any_cast<Pelliq::CurrencyUpdateData>(&arg);
  if (update == nullptr || update->Type != CurrencyType::CURRENCY_COIN) return;
  Refresh();
}

void AffordableLook::Show(bool dimmed) {
  // The graphics' own colours, taken before the first change.
  if (colours_.size() != graphics.size()) {
    // Colours are taken again only when the number of graphics changes; swapping one graphic for
    // another keeps the old entry.
    colours_.clear();
    for (const engine::Ref<engine::Component>& graphic : graphics) {
      const engine::Tintable* tintable = AsTintable(graphic);
      colours_.push_back(tintable != nullptr ? tintable->color() : engine::Color{});
    }
  }
  dimmed_ = dimmed;
  for (std::size_t i = 0; i < graphics.size() && i < colours_.size(); ++i) {
    // The tint multiplies the stored colour, not the current one: red 0.8 with tint 0.5 shows 0.4
    // however often this runs.
    if (engine::Tintable* tintable = AsTintable(graphics[i]))
      tintable->SetColor(dimmed ? Times(colours_[i], dimTint) : colours_[i]);
  }
}

}  // namespace Kelvora
