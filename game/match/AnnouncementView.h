#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Text.h"
#include "game/match/AnnouncementData.h"

// One pooled banner: a header and a message. It plays its show sequence, waits the data's
// duration of scaled time, plays its hide sequence and then reports through OnComplete. A banner
// without a hide sequence stays up.
class AnnouncementView : public engine::Component {
 public:
  // Authored; any may be empty.
  engine::Ref<engine::ui::Text> text_header;
  engine::Ref<engine::ui::Text> text_message;
  engine::Ref<engine::FeedbackPlayer> feedback_show;
  engine::Ref<engine::FeedbackPlayer> feedback_hide;

  // Runs when the banner has finished hiding.
  std::function<void(AnnouncementView&)> OnComplete;

  // Replaces OnComplete, fills in the texts and plays the show sequence; once that has completed
  // the banner hides after `data.Duration` seconds of scaled time. Showing again restarts.
  void Show(const AnnouncementData& data, std::function<void(AnnouncementView&)> onComplete);
  // Plays the hide sequence, if there is one.
  void Hide();
  // The end of the hide sequence.
  void OnHideCompleted();

  void Awake() override;

 private:
  engine::Connection hideCompleted_;
};
