#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

class FeedbackPlayer;

// One step of a feedback sequence. Steps run one after another; a step that finishes at once
// lets the next one begin in the same update.
class FeedbackStep {
 public:
  virtual ~FeedbackStep() = default;
  virtual void Begin(FeedbackPlayer& /*player*/) {}
  // Advances by `seconds`; returns true when the step has finished.
  virtual bool Advance(FeedbackPlayer& player, float seconds) = 0;
  // The sequence was stopped while this step ran.
  virtual void Stop(FeedbackPlayer& /*player*/) {}
};

// Waits a number of seconds.
class WaitStep final : public FeedbackStep {
 public:
  explicit WaitStep(float seconds) : duration_(seconds) {}
  void Begin(FeedbackPlayer&) override { elapsed_ = 0.0f; }
  bool Advance(FeedbackPlayer&, float seconds) override {
    elapsed_ += seconds;
    return elapsed_ >= duration_;
  }

 private:
  float duration_;
  float elapsed_ = 0.0f;
};

// Runs an action and finishes at once.
class ActionStep final : public FeedbackStep {
 public:
  explicit ActionStep(std::function<void()> action) : action_(std::move(action)) {}
  bool Advance(FeedbackPlayer&, float) override {
    if (action_) action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

// Plays an authored sequence of steps and reports completion. Completion listeners set up with
// the content (persistent) are kept apart from those code adds, so code can clear its own.
// The sequence advances in Update, on scaled time unless `useUnscaledTime` is set; an empty
// sequence completes on its next update.
class FeedbackPlayer : public Component {
 public:
  template <class Step, class... Args>
  Step& AddStep(Args&&... args) {
    auto step = std::make_unique<Step>(std::forward<Args>(args)...);
    Step& ref = *step;
    steps_.push_back(std::move(step));
    return ref;
  }
  std::size_t stepCount() const { return steps_.size(); }

  // Starts from the first step; playing again restarts.
  void Play();
  // Ends the sequence without completing it.
  void Stop();
  bool IsPlaying() const { return playing_; }

  ListenerEvent<>& onComplete() { return onComplete_; }

  bool useUnscaledTime = false;

  void Update() override;
  void OnDisable() override;

 private:
  std::vector<std::unique_ptr<FeedbackStep>> steps_;
  ListenerEvent<> onComplete_;
  std::size_t current_ = 0;
  bool stepBegun_ = false;
  bool playing_ = false;
  unsigned generation_ = 0;
};

}  // namespace engine
