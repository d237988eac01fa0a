#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {

// A per-object callback list. An invocation calls the listeners that were on when it began, so
// listeners may add or remove listeners (themselves included) while it runs, and such changes
// count from the next invocation, also one begun inside this one. Handlers taken off meanwhile
// are destroyed once no invocation runs. Invoking allocates nothing: signals that relay physics
// contacts are invoked thousands of times a step.
//
// A listener that may stop listening before the signal's owner is gone is connected with Connect
// and stays on for as long as the returned Connection is held. Add is for wiring made while the
// owner is built: nothing takes such a listener off again but Clear, so its handler must reach
// everything beyond the owner through weak references.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection Connect(Handler handler) {
    const ListenerId id = list_->Add(std::move(handler));
    return Connection(list_, id);
  }
  void Add(Handler handler) { list_->Add(std::move(handler)); }

  void Clear() { list_->Clear(); }
  bool empty() const { return list_->live == 0; }
  std::size_t size() const { return list_->live; }

  void Invoke(Args... args) const {
    // Held to the end: a handler may destroy the signal's owner, and the signal with it.
    const std::shared_ptr<List> list = list_;
    list->Invoke(args...);
  }

 private:
  static constexpr std::uint64_t kForever = std::numeric_limits<std::uint64_t>::max();

  // Called by the invocations numbered from `since` up to, not including, `until`.
  struct Entry {
    ListenerId id = 0;
    Handler handler;
    std::uint64_t since = 0;
    std::uint64_t until = kForever;
    bool on() const { return until == kForever; }
  };

  // Held by the signal alone; connections only watch it, so one that outlives the signal finds it
  // gone instead of reaching into freed memory.
  struct List final : Connection::Source {
    // Boxed, so that a running handler stays where it is while listeners are added; taken off
    // only when no invocation runs, so that the running ones can walk by index.
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<Entry>> spare;  // boxes of listeners gone, for the next ones
    std::size_t live = 0;
    ListenerId lastId = 0;
    std::uint64_t begun = 0;  // invocations begun so far
    int running = 0;          // invocations under way
    bool collecting = false;
    bool offPending = false;  // entries taken off but still in the list

    ListenerId Add(Handler handler) {
      std::unique_ptr<Entry> entry;
      if (spare.empty()) {
        entry = std::make_unique<Entry>();
      } else {
        entry = std::move(spare.back());
        spare.pop_back();
      }
      entry->id = ++lastId;
      entry->handler = std::move(handler);
      entry->since = begun + 1;
      entry->until = kForever;
      entries.push_back(std::move(entry));
      ++live;
      return lastId;
    }

    void Invoke(Args... args) {
      struct Scope {
        List& list;
        explicit Scope(List& owner) : list(owner) { ++list.running; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() {
          if (--list.running == 0) list.Collect();
        }
      } scope(*this);
      const std::uint64_t number = ++begun;
      const std::size_t count = entries.size();  // those added from here on are not called
      for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries[i];
        if (entry.since <= number && number < entry.until) entry.handler(args...);
      }
    }

    void TakeOff(Entry& entry) {
      entry.until = begun + 1;
      --live;
      offPending = true;
    }
    void Disconnect(ListenerId id) override {
      for (const std::unique_ptr<Entry>& entry : entries) {
        if (entry->id != id || !entry->on()) continue;
        TakeOff(*entry);
        break;
      }
      Collect();
    }
    void Clear() {
      for (const std::unique_ptr<Entry>& entry : entries) {
        if (entry->on()) TakeOff(*entry);
      }
      Collect();
    }
    bool Holds(ListenerId id) const override {
      return std::any_of(entries.begin(), entries.end(), [id](const std::unique_ptr<Entry>& entry) {
        return entry->id == id && entry->on();
      });
    }

    // Destroys the handlers taken off once no invocation runs. A handler's destructor may re-enter
    // the list (one may hold a connection to it): it finds the list whole, with the entries taken
    // off still in it but no longer on, and what it takes off is collected in the next round.
    void Collect() {
      if (running > 0 || collecting) return;
      collecting = true;
      while (offPending) {
        offPending = false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
          Entry& entry = *entries[i];
          if (entry.on() || !entry.handler) continue;
          const Handler dropped = std::exchange(entry.handler, Handler{});
        }
      }
      // Every handler taken off is gone now; the boxes move to the spares in one pass.
      std::size_t kept = 0;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->on()) {
          if (kept != i) std::swap(entries[kept], entries[i]);
          ++kept;
        }
      }
      while (entries.size() > kept) {
        spare.push_back(std::move(entries.back()));
        entries.pop_back();
      }
      collecting = false;
    }
  };
  std::shared_ptr<List> list_ = std::make_shared<List>();
};

// An event with two kinds of listeners: those set up when content is authored (persistent) and
// those added by code at run time. RemoveAllListeners clears only the second kind. Either kind is
// connected (kept while the Connection is held) or added for the event's whole life, as on Signal.
template <class... Args>
class ListenerEvent {
 public:
  using Handler = typename Signal<Args...>::Handler;

  [[nodiscard]] Connection ConnectPersistent(Handler handler) {
    return persistent_.Connect(std::move(handler));
  }
  [[nodiscard]] Connection Connect(Handler handler) { return runtime_.Connect(std::move(handler)); }
  void AddPersistentListener(Handler handler) { persistent_.Add(std::move(handler)); }
  void AddListener(Handler handler) { runtime_.Add(std::move(handler)); }
  void RemoveAllListeners() { runtime_.Clear(); }

  std::size_t PersistentListenerCount() const { return persistent_.size(); }
  std::size_t ListenerCount() const { return runtime_.size(); }

  void Invoke(Args... args) const {
    persistent_.Invoke(args...);
    runtime_.Invoke(args...);
  }

 private:
  Signal<Args...> persistent_;
  Signal<Args...> runtime_;
};

}  // namespace engine
