/*
 * Writes a label and a value into two text references, skipping a reference that is empty.
 */
#include "game/meta/screens/StatLabelPair.h"

namespace Kelvora::Drovane {

void StatLabelPair::Init(const std::string& label, const std::string& value) {
  if (engine::ui::Text* text = txt_label.get()) text->text = label;
  if (engine::ui::Text* text = txt_Value.get()) text->text = value;
}

}  // namespace Kelvora::Drovane
