#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A set of layers as bits; layer n is bit n.
struct LayerMask {
  std::uint32_t value = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
  friend bool operator==(LayerMask, LayerMask) = default;
};

// The named layers of the game. Physics can tell at most 16 apart, so that is the limit.
class Layers {
 public:
  static constexpr int kMaxLayers = 16;

  // Replaces the table; layer 0 is always "Default". Returns an error text, empty on success.
  static std::string Define(const std::vector<std::string>& names);
  static std::optional<int> NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static std::vector<std::string> Names();
};

}  // namespace engine
