#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Kelvora::Drovane {

// One row of a module's stats: its label and its value.
class StatLabelPair : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::ui::Text> txt_label;
  engine::Ref<engine::ui::Text> txt_Value;

  void Init(const std::string& label, const std::string& value);
};

}  // namespace Kelvora::Drovane
