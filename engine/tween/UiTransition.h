#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class JsonNode;

// One part of an authored transition. It holds its start value from the moment the transition
// plays, begins `delay` seconds later and runs for `duration` seconds.
struct UiTransitionStep {
  enum class Kind { Move, Scale, Fade, Custom };
  // Called when the transition plays; returns what receives the eased progress (0 to 1).
  using Binder = std::function<std::function<void(float)>(GameObject& target)>;

  Kind kind = Kind::Move;
  // Move: offsets from the target's resting place (an interface element's anchored position, in
  // canvas units with y down, else its local position); Scale: local scales.
  Vec3 from{};
  Vec3 to{};
  float fromAlpha = 1.0f;  // Fade: factors on the resting alpha of the target's colours
  float toAlpha = 1.0f;
  float delay = 0.0f;
  float duration = 0.0f;
  Ease ease = Ease::OutQuad;
  Binder custom;

  static UiTransitionStep Move(Vec3 fromOffset, Vec3 toOffset, float duration, float delay = 0.0f,
                               Ease ease = Ease::OutQuad);
  static UiTransitionStep Scale(Vec3 from, Vec3 to, float duration, float delay = 0.0f,
                                Ease ease = Ease::OutQuad);
  static UiTransitionStep Fade(float fromAlpha, float toAlpha, float duration, float delay = 0.0f,
                               Ease ease = Ease::OutQuad);
  static UiTransitionStep Custom(Binder bind, float duration, float delay = 0.0f, Ease ease = Ease::OutQuad);

  // From authored data: {"kind": "move" | "scale" | "fade", "from": [x, y(, z)] or an alpha,
  // "to": likewise, "duration": seconds, "delay": seconds (optional), "ease": name (optional)}.
  // A bad field is a ContentError naming its path.
  static UiTransitionStep FromJson(const JsonNode& node);
};

// An authored interface transition: steps that move, scale or fade a target object over time.
// The target's resting local position and colours are read the first time it plays (and again
// whenever it is aimed at another object); moves and fades are relative to them.
class UiTransition : public Component {
 public:
  std::vector<UiTransitionStep> steps;
  bool useUnscaledTime = false;

  // The object the steps act on: this component's own object unless aimed elsewhere.
  void SetTarget(Ref<GameObject> target) { target_ = std::move(target); }
  GameObject* target() const;

  // Puts every step at its start value and runs them all; `onComplete` runs once, when the last
  // one has ended (at once when there is nothing to run). Playing again restarts and drops the
  // earlier completion.
  void Play(std::function<void()> onComplete = {});
  // Stops where it is, without completion.
  void Stop();
  bool IsPlaying() const { return playing_; }

  // Runs the steps, as tweens run: from the frame after Play on, on scaled time unless
  // `useUnscaledTime`. The transition drives its own steps rather than starting tweens, so that
  // playing one (a hit number, many a second in a battle) allocates nothing.
  void Update() override;
  void OnDisable() override;

 private:
  struct Rest {
    Ref<GameObject> target;
    Vec3 localPosition;
    std::vector<std::pair<Ref<Component>, float>> alphas;
  };

  // Where a step is in the current play.
  struct StepRun {
    float elapsed = 0.0f;
    bool runs = false;  // a built-in kind, or a custom step that bound something
    bool done = false;
  };

  void ReadRest(GameObject& target);
  void SetAlpha(float factor) const;
  // Puts step `index` at eased progress `t` (0 to 1).
  void Apply(std::size_t index, float t);
  void StepEnded(unsigned play);
  void Finish();

  Ref<GameObject> target_;
  Rest rest_;
  std::vector<StepRun> runs_;
  std::vector<std::function<void(float)>> customs_;  // what the custom steps bound, by step
  int startFrame_ = 0;
  std::function<void()> onComplete_;
  std::size_t remaining_ = 0;
  unsigned play_ = 0;
  bool playing_ = false;
};

// Plays a transition as part of a feedback sequence and finishes when the transition has.
class TransitionStep final : public FeedbackStep {
 public:
  explicit TransitionStep(Ref<UiTransition> transition) : transition_(std::move(transition)) {}
  void Begin(FeedbackPlayer& player) override;
  bool Advance(FeedbackPlayer& player, float seconds) override;
  void Stop(FeedbackPlayer& player) override;

 private:
  Ref<UiTransition> transition_;
};

}  // namespace engine
