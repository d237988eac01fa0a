#include "game/core/EventController.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Bags are immutable once published: changes build a new bag and swap it in, so a raise only needs to
// copy the pointer under the lock and can then dispatch without it.
using Bag = std::vector<Callback>;
using BagPtr = std::shared_ptr<const Bag>;

struct Table {
  std::mutex mutex;
  std::unordered_map<EventID, BagPtr> bags;
};

// Never destroyed, so listeners torn down during static destruction can still unregister safely.
Table& GetTable() {
  static Table* table = new Table();
  return *table;
}

}  // namespace

void EventController::StartListening(EventID eventType, Callback handler, int /*priority*/) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  BagPtr& slot = table.bags[eventType];
  auto next = slot ? std::make_shared<Bag>(*slot) : std::make_shared<Bag>();
  next->push_back(handler);
  slot = std::move(next);
}

void EventController::StopListening(EventID eventType, Callback handler) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  auto it = table.bags.find(eventType);
  if (it == table.bags.end()) return;
  auto next = std::make_shared<Bag>();
  next->reserve(it->second->size());
  for (const Callback& registered : *it->second) {
    if (!(registered == handler)) next->push_back(registered);
  }
  it->second = std::move(next);
}

void EventController::TriggerEvent(EventID eventType, const std::any& arg) {
  BagPtr snapshot;
  {
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    auto it = table.bags.find(eventType);
    if (it == table.bags.end()) return;
    snapshot = it->second;
  }
  for (const Callback& handler : *snapshot) handler(arg);
}

std::size_t EventController::ListenerCount(EventID eventType) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  auto it = table.bags.find(eventType);
  return it == table.bags.end() ? 0 : it->second->size();
}

void EventController::Clear() {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  table.bags.clear();
}
