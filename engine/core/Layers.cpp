/*
 * Keeps one process-wide table of layer names, where a name's position is its layer number. Each
 * access takes the table's mutex, and results are copies, so no caller holds a reference into the
 * table.
 */
#include "engine/core/Layers.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct LayerTable {
  std::mutex mutex;
  std::vector<std::string> names{"Default"};
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

}  // namespace

std::string Layers::Define(const std::vector<std::string>& names) {
  // Built aside and stored only once it has passed the checks, so a failed call leaves the old
  // names in force.
  std::vector<std::string> table{"Default"};
  for (const std::string& name : names) {
    if (name.empty()) return "a layer name is empty";
    if (std::find(table.begin(), table.end(), name) != table.end()) {
      // Already at 0, so it is skipped and takes no number: Enemy, Default, Wall gives Enemy 1 and
      // Wall 2.
      if (name == "Default") continue;
      return "layer \"" + name + "\" is defined twice";
    }
    table.push_back(name);
  }
  if (table.size() > kMaxLayers) return "more than " + std::to_string(kMaxLayers) + " layers";
  std::lock_guard lock(Table().mutex);
  Table().names = std::move(table);
  return {};
}

std::optional<int> Layers::NameToLayer(std::string_view name) {
  std::lock_guard lock(Table().mutex);
  const auto& names = Table().names;
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<int>(it - names.begin());
}

std::string Layers::LayerToName(int layer) {
  std::lock_guard lock(Table().mutex);
  const auto& names = Table().names;
  if (layer < 0 || layer >= static_cast<int>(names.size())) return {};
  return names[static_cast<std::size_t>(layer)];
}

std::vector<std::string> Layers::Names() {
  std::lock_guard lock(Table().mutex);
  return Table().names;
}

}  // namespace engine
