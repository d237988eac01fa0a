#pragma once

#include <any>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "game/core/EventID.h"

// A handler: one listener object plus one of its member operations. Listeners build a fresh Callback
// to register and another to unregister, so removal matches by equality: same listener address, same
// listener type and same member operation.
class Callback {
 public:
  // The member operation is taken as a pointer to a member of T, so a method inherited from a base is
  // accepted as well (it converts to the derived member pointer).
  template <typename T>
  static Callback Bind(T* listener, std::type_identity_t<void (T::*)(const std::any&)> method) {
    using Method = void (T::*)(const std::any&);
    static_assert(sizeof(Method) <= kMethodStorage, "member pointer does not fit the Callback buffer");
    Callback callback(static_cast<void*>(listener), &typeid(T), &Invoke<T>);
    std::memcpy(callback.method_, &method, sizeof(Method));
    return callback;
  }

  void operator()(const std::any& arg) const { invoke_(listener_, method_, arg); }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.listener_ == b.listener_ && *a.listenerType_ == *b.listenerType_ &&
           std::memcmp(a.method_, b.method_, kMethodStorage) == 0;
  }

 private:
  // Large enough for any member pointer on the ABIs we ship (two words on Itanium).
  static constexpr std::size_t kMethodStorage = 3 * sizeof(void*);
  using Invoker = void (*)(void* listener, const unsigned char* method, const std::any& arg);

  Callback(void* listener, const std::type_info* listenerType, Invoker invoke)
      : listener_(listener), listenerType_(listenerType), invoke_(invoke) {}

  template <typename T>
  static void Invoke(void* listener, const unsigned char* method, const std::any& arg) {
    void (T::*typed)(const std::any&) = nullptr;
    std::memcpy(&typed, method, sizeof(typed));
#pragma GCC diagnostic push
    // GCC 12 at -O2 loses track of the listener's initialisation through the copied member pointer.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    (static_cast<T*>(listener)->*typed)(arg);
#pragma GCC diagnostic pop
  }

  void* listener_;
  const std::type_info* listenerType_;
  Invoker invoke_;
  // Zero-filled past the member pointer so byte comparison sees only its bytes.
  alignas(void*) unsigned char method_[kMethodStorage] = {};
};

// The process-wide event bus. Static only: there is no instance and nothing to set up. Listeners hold
// an EventSubscription, which registers and unregisters for them, rather than pairing StartListening
// and StopListening by hand.
//
// Payloads: the arg is a boxed value (std::any) of the type the event table lists for that event, or
// empty. The bus never looks inside it; handlers check the type first (std::any_cast to a pointer) and
// ignore anything else, including an empty arg.
//
// Each event holds a bag of registrations (a multiset: registering the same handler twice means it is
// called twice per raise). Dispatch order is undefined. Handlers run synchronously on the raising thread
// and may raise events or register/unregister handlers (themselves included); such changes take effect
// from the next raise and never disturb a dispatch in progress. An exception from a handler ends that
// dispatch and reaches the raiser. All operations are safe to call from several threads.
class EventController {
 public:
  EventController() = delete;

  // Adds a registration. priority is accepted for callers' sake and has no effect on dispatch.
  static void StartListening(EventID eventType, Callback handler, int priority);
  // Removes every registration equal to handler; anything else is left registered.
  static void StopListening(EventID eventType, Callback handler);
  // Calls each registration once with arg.
  static void TriggerEvent(EventID eventType, const std::any& arg);

  // Number of registrations for the event (duplicates counted), 0 if it never had any.
  static std::size_t ListenerCount(EventID eventType);
  // Forgets every registration of every event; for tests and teardown.
  static void Clear();
};
