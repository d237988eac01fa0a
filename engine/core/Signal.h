#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// A per-object callback list. Invocation works on a snapshot, so listeners may add or remove
// listeners (themselves included) while it runs; such changes count from the next invocation.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  ListenerId Add(Handler handler) {
    const ListenerId id = ++lastId_;
    listeners_.push_back({id, std::move(handler)});
    return id;
  }

  void Remove(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
  }

  void Clear() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }
  std::size_t size() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) entry.handler(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Handler handler;
  };
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

// An event with two kinds of listeners: those set up when content is authored (persistent) and
// those added by code at run time. RemoveAllListeners clears only the second kind.
template <class... Args>
class ListenerEvent {
 public:
  using Handler = typename Signal<Args...>::Handler;

  ListenerId AddPersistentListener(Handler handler) { return persistent_.Add(std::move(handler)); }
  ListenerId AddListener(Handler handler) { return runtime_.Add(std::move(handler)); }
  void RemoveListener(ListenerId id) { runtime_.Remove(id); }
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
