#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {

// A per-object callback list. Invocation works on a snapshot, so listeners may add or remove
// listeners (themselves included) while it runs; such changes count from the next invocation.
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
  bool empty() const { return list_->entries.empty(); }
  std::size_t size() const { return list_->entries.size(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = list_->entries;
    for (const Entry& entry : snapshot) entry.handler(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Handler handler;
  };
  // Held by the signal alone; connections only watch it, so one that outlives the signal finds it
  // gone instead of reaching into freed memory.
  struct List final : Connection::Source {
    std::vector<Entry> entries;
    ListenerId lastId = 0;

    ListenerId Add(Handler handler) {
      const ListenerId id = ++lastId;
      entries.push_back({id, std::move(handler)});
      return id;
    }
    // Handlers are destroyed only once the list is whole again, since one may hold a connection
    // to this very list.
    void Disconnect(ListenerId id) override {
      auto it =
          std::find_if(entries.begin(), entries.end(), [id](const Entry& entry) { return entry.id == id; });
      if (it == entries.end()) return;
      const Handler dropped = std::move(it->handler);
      entries.erase(it);
    }
    void Clear() { const std::vector<Entry> dropped = std::exchange(entries, {}); }
    bool Holds(ListenerId id) const override {
      return std::any_of(entries.begin(), entries.end(), [id](const Entry& entry) { return entry.id == id; });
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
