/*
 * Stores shared clips in a map ordered by name, so a replaced clip lives on while others hold it.
 */
#include "engine/audio/ClipLibrary.h"

namespace engine {

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  // Copied so that the key does not depend on the pointer moved from below.
  const std::string name = clip->name;
  clips_.insert_or_assign(name, std::move(clip));
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it != clips_.end() ? it->second : nullptr;
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

}  // namespace engine
