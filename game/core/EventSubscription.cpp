/*
 * Ties a bus registration to the life of an object: the constructor registers, and Reset, which
 * the destructor also runs, unregisters. A value in handler_ marks the subscription as listening,
 * so both moves empty the source and leave one owner.
 */
#include "game/core/EventSubscription.h"

#include <utility>

EventSubscription::EventSubscription(EventID eventType, Callback handler, int priority)
    : eventType_(eventType), handler_(handler) {
  EventController::StartListening(eventType, handler, priority);
}

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : eventType_(other.eventType_), handler_(std::exchange(other.handler_, std::nullopt)) {}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) {
  if (this == &other) return *this;
  // Stopping an equal registration would take the one being adopted off with it.
  const bool equal =
      listening() && other.listening() && eventType_ == other.eventType_ && *handler_ == *other.handler_;
  if (!equal) Reset();
  eventType_ = other.eventType_;
  handler_ = std::exchange(other.handler_, std::nullopt);
  return *this;
}

void EventSubscription::Reset() {
  if (!handler_) return;
  const Callback handler = *handler_;
  // Emptied before the bus call, so a second Reset finds nothing to do.
  handler_.reset();
  EventController::StopListening(eventType_, handler);
}
