#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Kelvora::Drovane {

// Reads the made-up opponent names: a text asset with one name per line.
class NameReader : public engine::Component {
 public:
  std::string fileName = "fakenames";

  // The names in file order; empty (with an error in the log) when the asset is missing.
  std::vector<std::string> ReadNamesFromResources() const;

  // Splits on LF, CR or CR LF, trims each line and skips blank ones.
  static std::vector<std::string> ParseNames(std::string_view text);
};

}  // namespace Kelvora::Drovane
