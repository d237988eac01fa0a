#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Image.h"

// One round marker in a side's row: empty until that side wins the round it stands for.
class UI_Scorepoint : public engine::Component {
 public:
  // Authored. The image shown when filled; the sequence played on scoring (or none).
  engine::Ref<engine::ui::Image> filler;
  engine::Ref<engine::FeedbackPlayer> feedback_OnScore;

  // An empty marker.
  void Init();
  // Plays the score feedback and shows the filler; scoring again plays the feedback again.
  void Score();
};
