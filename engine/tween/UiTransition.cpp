/*
 * Plays a list of steps that move, scale, fade or otherwise drive one target object. Play records
 * the target's resting state, shows the start values and turns ticking on; Update then advances
 * each step by its own elapsed time, and the last one to end runs the completion. A play number
 * and a count of unfinished steps tie these together, so a callback may stop or restart the
 * transition while Update is walking the steps. The file also builds steps from JSON and lets a
 * feedback sequence wait for a transition.
 */
#include "engine/tween/UiTransition.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Tintable.h"
#include "engine/storage/JsonReader.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return t == 1.0f ? b : a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
  return t == 1.0f ? b : a + (b - a) * t;
}

Vec3 ReadVector(const JsonNode& node) {
  const std::vector<JsonNode> items = node.Items();
  // A missing third number is read as z = 0.
  if (items.size() < 2 || items.size() > 3) node.Fail("expected 2 or 3 numbers");
  return {items[0].AsFloat(), items[1].AsFloat(), items.size() == 3 ? items[2].AsFloat() : 0.0f};
}

}  // namespace

UiTransitionStep UiTransitionStep::Move(Vec3 fromOffset, Vec3 toOffset, float duration, float delay,
                                        Ease ease) {
  UiTransitionStep step;
  step.kind = Kind::Move;
  step.from = fromOffset;
  step.to = toOffset;
  step.duration = duration;
  step.delay = delay;
  step.ease = ease;
  return step;
}

UiTransitionStep UiTransitionStep::Scale(Vec3 from, Vec3 to, float duration, float delay, Ease ease) {
  // Move serves as the common constructor for the shared fields; the kind is then overwritten.
  UiTransitionStep step = Move(from, to, duration, delay, ease);
  step.kind = Kind::Scale;
  return step;
}

UiTransitionStep UiTransitionStep::Fade(float fromAlpha, float toAlpha, float duration, float delay,
                                        Ease ease) {
  UiTransitionStep step = Move({}, {}, duration, delay, ease);
  step.kind = Kind::Fade;
  step.fromAlpha = fromAlpha;
  step.toAlpha = toAlpha;
  return step;
}

UiTransitionStep UiTransitionStep::Custom(Binder bind, float duration, float delay, Ease ease) {
  UiTransitionStep step = Move({}, {}, duration, delay, ease);
  step.kind = Kind::Custom;
  step.custom = std::move(bind);
  return step;
}

UiTransitionStep UiTransitionStep::FromJson(const JsonNode& node) {
  const JsonNode kindNode = node["kind"];
  const std::string kind = kindNode.AsString();
  const float duration = node.GetFloat("duration");
  if (duration < 0.0f) node["duration"].Fail("must not be negative");
  const float delay = node.GetFloatOr("delay", 0.0f);
  if (delay < 0.0f) node["delay"].Fail("must not be negative");
  Ease ease = Ease::OutQuad;
  if (node.Has("ease")) {
    const JsonNode easeNode = node["ease"];
    const std::optional<Ease> parsed = ParseEase(easeNode.AsString());
    // Reading must not continue past Fail, as the next line dereferences the parsed value.
    if (!parsed) easeNode.Fail("unknown ease \"" + easeNode.AsString() + "\"");
    ease = *parsed;
  }
  // The start and end are read only once the kind is known, because they are vectors for move and
  // scale but single numbers for fade.
  if (kind == "move") return Move(ReadVector(node["from"]), ReadVector(node["to"]), duration, delay, ease);
  if (kind == "scale") return Scale(ReadVector(node["from"]), ReadVector(node["to"]), duration, delay, ease);
  if (kind == "fade") return Fade(node.GetFloat("from"), node.GetFloat("to"), duration, delay, ease);
  kindNode.Fail("unknown transition step \"" + kind + "\" (expected move, scale or fade)");
}

GameObject* UiTransition::target() const {
  if (target_) return target_.get();
  return &gameObject();
}

void UiTransition::Play(std::function<void()> onComplete) {
  // Also brings remaining_ back to 0, from which the loop below counts the steps that run.
  Stop();
  // A new number for each play lets an Update still on the stack notice that its play has been
  // replaced.
  ++play_;
  GameObject* target = this->target();
  if (target == nullptr || steps.empty()) {
    if (onComplete) onComplete();
    return;
  }
  // The resting state is kept between plays of the same target. With a rest at x = 100, a play
  // broken off at x = 80 still restarts relative to 100; reading it afresh would let the target
  // drift.
  if (rest_.target.get() != target) ReadRest(*target);
  onComplete_ = std::move(onComplete);
  playing_ = true;
  startFrame_ = time().frameCount();

  runs_.assign(steps.size(), StepRun{});
  customs_.resize(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const UiTransitionStep& step = steps[i];
    // Steps that are not custom get an empty function, which also drops anything bound at that
    // index by an earlier play.
    customs_[i] = step.kind == UiTransitionStep::Kind::Custom && step.custom ? step.custom(*target) : nullptr;
    runs_[i].runs = step.kind != UiTransitionStep::Kind::Custom || customs_[i] != nullptr;
    if (runs_[i].runs) ++remaining_;
  }
  // Backwards, so that where several steps drive one value the first step's start shows.
  for (std::size_t i = steps.size(); i-- > 0;) {
    // With a fade from 0 to 1 followed by a delayed one from 1 to 0, the second sets alpha to 1
    // first and the first then sets 0, so the target starts hidden.
    if (runs_[i].runs) Apply(i, 0.0f);
  }
  if (remaining_ == 0) {
    Finish();  // only custom steps that bound nothing
    return;
  }
  SetTicking(kUpdate, true);
}

void UiTransition::Update() {
  // Stop and Finish leave ticking on; it is turned off here on the next Update, unless Play has
  // run again by then.
  if (!playing_) return SetTicking(kUpdate, false);
  if (time().frameCount() <= startFrame_) return;
  const float seconds = useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  const unsigned play = play_;
  // The step list is public and may change during a play, so the walk stays within both lists.
  const std::size_t count = std::min(steps.size(), runs_.size());
  for (std::size_t i = 0; i < count; ++i) {
    StepRun& run = runs_[i];
    if (!run.runs || run.done) continue;
    run.elapsed += seconds;
    const UiTransitionStep& step = steps[i];
    if (run.elapsed < step.delay) continue;
    const float moving = run.elapsed - step.delay;
    if (moving < step.duration) {
      // With a delay of 0.2, a duration of 0.5 and 0.45 elapsed, progress is 0.25 / 0.5 = 0.5,
      // which OutQuad turns into 0.75. Where steps overlap on one value, the later step in the
      // list writes last and wins.
      Apply(i, EvaluateEase(step.ease, moving / step.duration));
      continue;
    }
    // A zero duration comes straight here, without a division. The end value is applied before the
    // step is counted as ended, so the completion sees the final state.
    run.done = true;
    Apply(i, 1.0f);
    StepEnded(play);
    // The completion may have stopped the transition or played it again.
    if (play != play_ || !playing_) return;
  }
}

void UiTransition::Stop() {
  if (!playing_) return;
  playing_ = false;
  remaining_ = 0;
  onComplete_ = nullptr;
}

void UiTransition::OnDisable() {
  Stop();
}

void UiTransition::StepEnded(unsigned play) {
  // A custom step may have stopped or replayed the transition while its end value was applied. The
  // play number is tested before the count is lowered, so an old play cannot use up a step of the
  // new one.
  if (play != play_ || !playing_ || --remaining_ > 0) return;
  Finish();
}

void UiTransition::Finish() {
  // State is cleared and the callback moved out before the call, so the callback can Play again
  // and its new completion survives.
  playing_ = false;
  std::function<void()> completion = std::move(onComplete_);
  onComplete_ = nullptr;
  if (completion) completion();
}

void UiTransition::ReadRest(GameObject& target) {
  rest_.target = Ref<GameObject>(target);
  // Interface elements are placed by their anchored position, everything else by its transform.
  if (const auto* rect = target.GetComponent<ui::RectTransform>()) {
    rest_.localPosition = Vec3(rect->anchoredPosition);
  } else {
    rest_.localPosition = target.transform().localPosition();
  }
  rest_.alphas.clear();
  for (Tintable* tintable : target.GetComponentsInChildren<Tintable>(/*includeInactive=*/true)) {
    if (auto* component = dynamic_cast<Component*>(tintable)) {
      // Kept as component references, so that SetAlpha can skip those destroyed since. Tintables
      // added later are not faded until the rest is read again.
      rest_.alphas.emplace_back(Ref<Component>(component), tintable->color().a);
    }
  }
}

void UiTransition::SetAlpha(float factor) const {
  for (const auto& [component, alpha] : rest_.alphas) {
    if (auto* tintable = dynamic_cast<Tintable*>(component.get())) {
      // Only alpha comes from the rest: a resting 0.8 at factor 0.5 gives 0.4, while the colour
      // keeps whatever it is now. Multiplying the current alpha instead would compound from frame
      // to frame.
      tintable->SetColor(tintable->color().WithAlpha(alpha * factor));
    }
  }
}

void UiTransition::Apply(std::size_t index, float t) {
  // Uses the object recorded by Play, so aiming elsewhere during a play takes effect at the next
  // one. If that object is destroyed, the steps still run out and the completion still comes.
  GameObject* target = rest_.target.get();
  if (target == nullptr) return;
  const UiTransitionStep& step = steps[index];
  switch (step.kind) {
    case UiTransitionStep::Kind::Move:
      // Interface elements move by their anchored position, everything else by its transform.
      if (auto* rect = target->GetComponent<ui::RectTransform>()) {
        rect->anchoredPosition = (rest_.localPosition + Lerp(step.from, step.to, t)).xy();
      } else {
        target->transform().SetLocalPosition(rest_.localPosition + Lerp(step.from, step.to, t));
      }
      return;
    case UiTransitionStep::Kind::Scale:
      target->transform().SetLocalScale(Lerp(step.from, step.to, t));
      return;
    case UiTransitionStep::Kind::Fade:
      SetAlpha(Lerp(step.fromAlpha, step.toAlpha, t));
      return;
    case UiTransitionStep::Kind::Custom:
      if (customs_[index]) customs_[index](t);
      return;
  }
}

void TransitionStep::Begin(FeedbackPlayer&) {
  if (UiTransition* transition = transition_.get()) transition->Play();
}

bool TransitionStep::Advance(FeedbackPlayer&, float) {
  // The transition ticks itself, so this only polls it. One that was stopped or destroyed counts
  // as finished and cannot hold up the sequence.
  return !transition_ || !transition_->IsPlaying();
}

void TransitionStep::Stop(FeedbackPlayer&) {
  if (UiTransition* transition = transition_.get(); transition != nullptr && transition->IsPlaying()) {
    transition->Stop();
  }
}

}  // namespace engine
