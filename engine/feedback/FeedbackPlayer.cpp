#include "engine/feedback/FeedbackPlayer.h"

#include "engine/time/Time.h"

namespace engine {

void FeedbackPlayer::Play() {
  if (playing_ && stepBegun_ && current_ < steps_.size()) steps_[current_]->Stop(*this);
  current_ = 0;
  stepBegun_ = false;
  playing_ = true;
  ++generation_;
  SetTicking(kUpdate, true);
}

void FeedbackPlayer::Stop() {
  if (!playing_) return;
  if (stepBegun_ && current_ < steps_.size()) steps_[current_]->Stop(*this);
  playing_ = false;
  stepBegun_ = false;
  ++generation_;
}

void FeedbackPlayer::OnDisable() {
  Stop();
}

void FeedbackPlayer::Update() {
  // Most players wait for their next play; they rest until it comes.
  if (!playing_) return SetTicking(kUpdate, false);
  float seconds = useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  // A step may stop or restart the sequence; then this update is over.
  const unsigned generation = generation_;
  while (current_ < steps_.size()) {
    FeedbackStep& step = *steps_[current_];
    if (!stepBegun_) {
      stepBegun_ = true;
      step.Begin(*this);
      if (generation != generation_) return;
    }
    if (!step.Advance(*this, seconds) || generation != generation_) return;
    seconds = 0.0f;
    ++current_;
    stepBegun_ = false;
  }
  playing_ = false;
  onComplete_.Invoke();
}

}  // namespace engine
