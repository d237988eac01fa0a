/*
 * Keeps a label in step with one currency: enabling subscribes to balance updates and then pulls
 * the current value, disabling unsubscribes. Changes missed while disabled are made up for by that
 * pull on the next enable.
 */
#include "game/meta/CurrencyViewer.h"

#include "game/core/Utilities.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/CurrencyUpdateData.h"

namespace Kelvora::Pelliq {

void CurrencyViewer::OnEnable() {
  currencyUpdated_ = EventSubscription(EventID::EVENT_CURRENCY_UPDATED,
                                       Callback::Bind(this, &CurrencyViewer::OnCurrencyUpdated));
  // Without a registry (a screen shown on its own) the label keeps its authored text.
  if (const CurrencyManager* registry = CurrencyManager::Instance())
    Show(registry->GetCurrencyCount(currencyType));
}

void CurrencyViewer::OnDisable() {
  currencyUpdated_.Reset();
}

void CurrencyViewer::OnCurrencyUpdated(const std::any& arg) {
  const auto* update = std::any_cast<CurrencyUpdateData>(&arg);
  // The event is shared by all currencies, so updates of other types are dropped here, along with
  // payloads that are not a CurrencyUpdateData.
  if (update == nullptr || update->Type != currencyType) return;
  Show(update->CurrentValue);
}

void CurrencyViewer::Show(std::int64_t value) {
  if (engine::FeedbackPlayer* feedback = feedbackOnCurrencyChange.get()) feedback->Play();
  if (engine::ui::Text* label = currencyText.get()) label->text = Utilities::FormatLargeCurrency(value, "");
}

}  // namespace Kelvora::Pelliq
