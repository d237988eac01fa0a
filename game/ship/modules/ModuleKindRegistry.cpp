/*
 * Keeps module kinds by name in a single table, created on the first call of Instance. A name can
 * be registered once, and a repeat throws; looking up an unknown name gives null instead.
 */
#include "game/ship/modules/ModuleKindRegistry.h"

#include <stdexcept>

namespace Kelvora::Drovane::Gameplay {

ModuleKindRegistry& ModuleKindRegistry::Instance() {
  static ModuleKindRegistry registry;
  return registry;
}

void ModuleKindRegistry::Register(ModuleKind kind) {
  if (kinds_.contains(kind.Name))
    throw std::logic_error("module kind \"" + kind.Name + "\" is registered twice");
  // The key needs its own copy, since kind, with its Name, is moved into the table in the same
  // call.
  std::string name = kind.Name;
  kinds_.emplace(std::move(name), std::move(kind));
}

const ModuleKind* ModuleKindRegistry::Find(std::string_view name) const {
  const auto found = kinds_.find(name);
  return found == kinds_.end() ? nullptr : &found->second;
}

std::vector<std::string> ModuleKindRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(kinds_.size());
  for (const auto& [name, kind] : kinds_) names.push_back(name);
  return names;
}

}  // namespace Kelvora::Drovane::Gameplay
