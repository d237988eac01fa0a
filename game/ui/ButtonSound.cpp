/*
 * Connects to the button's click in Start and again on each later enable; an enable before Start
 * is skipped, since the button may not be set yet.
 */
#include "game/ui/ButtonSound.h"

namespace Kelvora::Ui {

void ButtonSound::Start() {
  started_ = true;
  Listen();
}

void ButtonSound::OnEnable() {
  if (started_) Listen();
}

void ButtonSound::Listen() {
  if (engine::ui::Button* pressed = button.get()) {
    clicked_ = pressed->onClick().Connect([this] {
      if (engine::FeedbackPlayer* feedback = sound.get()) feedback->Play();
    });
  }
}

void ButtonSound::OnDisable() {
  clicked_.Reset();
}

}  // namespace Kelvora::Ui
