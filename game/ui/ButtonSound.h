#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Button.h"

namespace Kelvora::Ui {

// Plays `sound` whenever `button` is pressed, while enabled. Both are authored after the
// component is added, so it listens from its start on.
class ButtonSound : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::FeedbackPlayer> sound;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen();

  engine::Connection clicked_;
  bool started_ = false;
};

}  // namespace Kelvora::Ui
