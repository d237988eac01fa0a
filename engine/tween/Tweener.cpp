/*
 * Keeps a world's tweens in one list and steps them from a hidden driver component. Start appends,
 * Advance walks the list each frame, and finishing or cancelling only marks a tween as done.
 * Entries leave the list at the end of the outermost Advance, so callbacks may start or end tweens
 * during the walk.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/tween/TweenState.h"

namespace engine {
namespace {

// Advances its world's tweens in the Update phase, so they settle before LateUpdate and render.
class TweenDriver final : public Component {
 public:
  explicit TweenDriver(Tweener& tweener) : tweener_(tweener) {}
  void Update() override { tweener_.Advance(); }

 private:
  Tweener& tweener_;
};

bool Running(const TweenState& tween) {
  return !tween.done && tween.owner;
}

}  // namespace

void FinishTween(TweenState& tween) {
  if (tween.done) return;
  // Marked before any callback runs, so completing this tween again from inside one returns at the
  // check above.
  tween.done = true;
  if (!tween.owner) return;
  if (tween.apply) tween.apply(1.0f);
  // Moved out first: the callback may start, cancel or complete tweens, this one included.
  std::function<void()> completion = std::move(tween.onComplete);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  tween.onComplete = nullptr;
  if (completion) completion();
}

void CancelTween(TweenState& tween) {
  tween.done = true;
  tween.onComplete = nullptr;
}

Tweener::Tweener(World& world) : world_(world) {}

Tweener::~Tweener() = default;

Tweener& Tweener::Of(World& world) {
  if (auto* tweener = world.GetSubsystem<Tweener>()) return *tweener;
  return world.AddSubsystem<Tweener>(world);
}

TweenHandle Tweener::Start(Object& owner, GameObject& object, std::string property, float duration, Ease ease,
                           std::function<void(float)> apply) {
  EnsureDriver();
  if (!property.empty()) {
    for (const auto& tween : tweens_) {
      // Cancelled entries stay in the list, which keeps this loop valid; the next Advance removes
      // them.
      if (Running(*tween) && tween->owner.get() == &owner && tween->property == property) CancelTween(*tween);
    }
  }
  auto tween = std::make_shared<TweenState>();
  tween->owner = Ref<Object>(owner);
  tween->object = Ref<GameObject>(object);
  tween->property = std::move(property);
  tween->duration = duration;
  tween->ease = ease;
  tween->startFrame = world_.time().frameCount();
  tween->apply = std::move(apply);
  tweens_.push_back(tween);
  return TweenHandle(tween);
}

void Tweener::CancelAll(const GameObject& object) {
  for (const auto& tween : tweens_) {
    if (Running(*tween) && tween->object.get() == &object) CancelTween(*tween);
  }
}

std::size_t Tweener::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) { return Running(*tween); }));
}

void Tweener::Advance() {
  const Time& time = world_.time();
  const int frame = time.frameCount();
  ++advancing_;
  // Completions may start tweens; those begin next frame, so the walk stops at today's last one.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of the pointer, since a callback that starts a tween may reallocate the vector.
    const std::shared_ptr<TweenState> tween = tweens_[i];
    if (tween->done) continue;
    if (!tween->owner) {
      CancelTween(*tween);
      continue;
    }
    // A tween started earlier in this same frame waits too, so none receives a step that began
    // before it existed.
    if (tween->startFrame >= frame) continue;
    tween->elapsed += tween->unscaled ? time.unscaledDeltaTime() : time.deltaTime();
    if (tween->elapsed < tween->delay) continue;
    const float moving = tween->elapsed - tween->delay;
    // A zero duration always ends here, so the division below never sees zero. Time past the end
    // is dropped.
    if (moving >= tween->duration) {
      FinishTween(*tween);
      continue;
    }
    if (tween->apply) tween->apply(EvaluateEase(tween->ease, moving / tween->duration));
  }
  --advancing_;
  // A nested Advance must not erase, because the outer walk still relies on its indices and count.
  if (advancing_ == 0) std::erase_if(tweens_, [](const auto& tween) { return !Running(*tween); });
}

void Tweener::EnsureDriver() {
  // Creates the driver again if the earlier one has been destroyed.
  if (driver_) return;
  GameObject& object = world_.scenes().persistentScene().CreateObject("[Tweener]");
  driver_ = Ref<Object>(object.AddComponent<TweenDriver>(*this));
}

}  // namespace engine
