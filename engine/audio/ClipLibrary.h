#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Clips by name.
class ClipLibrary {
 public:
  // Adds the clip under its name, replacing one of the same name.
  void Add(std::shared_ptr<const AudioClip> clip);
  void Add(AudioClip clip) { Add(std::make_shared<const AudioClip>(std::move(clip))); }
  // The clip of that name, or null.
  std::shared_ptr<const AudioClip> Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
  // In name order.
  std::vector<std::string> Names() const;
  std::size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
