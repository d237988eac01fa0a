#pragma once

#include <any>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Text.h"
#include "game/core/EventSubscription.h"
#include "game/core/SharedTypes.h"

namespace Kelvora::Pelliq {

// A balance label: shows one currency's balance in short form ("1.5K") and follows its changes
// while enabled, playing the optional feedback each time it shows a value.
class CurrencyViewer : public engine::Component {
 public:
  CurrencyType currencyType = CurrencyType::CURRENCY_COIN;
  engine::Ref<engine::ui::Text> currencyText;
  engine::Ref<engine::FeedbackPlayer> feedbackOnCurrencyChange;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCurrencyUpdated(const std::any& arg);
  void Show(std::int64_t value);

  EventSubscription currencyUpdated_;
};

}  // namespace Kelvora::Pelliq
