#pragma once

#include <optional>

#include "game/core/EventController.h"

// A registration on the event bus that undoes itself: made when the subscription is built, taken
// off when it is reset, overwritten or destroyed, so a listener cannot stay on the bus after it
// has stopped listening. Move-only; a moved-from subscription is empty.
//
// It is taken off with StopListening, by equality, so it stands for every registration of its
// handler for its event: a listener that subscribes again without a reset in between (enabled
// twice without a disable) is registered twice and called twice per raise, and one reset removes
// both. For the same reason overwriting a subscription with an equal one keeps both registrations.
class EventSubscription {
 public:
  EventSubscription() = default;
  [[nodiscard]] EventSubscription(EventID eventType, Callback handler, int priority = 0);
  ~EventSubscription() { Reset(); }

  EventSubscription(EventSubscription&& other) noexcept;
  EventSubscription& operator=(EventSubscription&& other);
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;

  // Stops listening (if it was) and leaves the subscription empty. Harmless when the bus has
  // been cleared since.
  void Reset();
  bool listening() const { return handler_.has_value(); }

 private:
  EventID eventType_ = EventID::EVENT_CURRENCY_UPDATED;
  std::optional<Callback> handler_;
};
