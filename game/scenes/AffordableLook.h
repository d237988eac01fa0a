#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/Color.h"
#include "game/core/EventSubscription.h"

namespace Kelvora {

// Shows whether the player's coins cover a control's price: while they do not, the control's
// graphics are dimmed; a tap the price refused plays `refused`, a short flash and wince. No text:
// a refusal is never spelled out to the player. The look follows every coin change.
class AffordableLook : public engine::Component {
 public:
  // The price now; read on every coin change and when enabled.
  std::function<std::int64_t()> price;
  // The graphics that dim (sprites or interface graphics), each multiplied by `dimTint`.
  std::vector<engine::Ref<engine::Component>> graphics;
  engine::Color dimTint{0.5f, 0.5f, 0.56f, 0.6f};
  engine::Ref<engine::FeedbackPlayer> refused;
  // Connects a handler to the control's own notice of a refused tap; called on every enable.
  std::function<engine::Connection(std::function<void()>)> refusals;

  bool Dimmed() const { return dimmed_; }
  // Whether the coins cover the price (true without a currency registry or a price).
  bool Affordable() const;
  // Reads the price and the coins again.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCurrency(const std::any& arg);
  void Show(bool dimmed);

  std::vector<engine::Color> colours_;  // the graphics' own colours
  bool dimmed_ = false;
  EventSubscription currencyUpdated_;
  engine::Connection refusals_;
};

}  // namespace Kelvora
