/*
 * Steps for a FeedbackPlayer that pulse a scale or a colour, or switch an object on or off. For
 * the pulses, Begin stores the value it finds, Advance writes a blend worked out from the elapsed
 * time, and Restore puts the stored value back when the step ends or is stopped. Targets are
 * looked up again on each call, as they may vanish between updates.
 */
#include "engine/feedback/FeedbackSteps.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Tintable.h"

namespace engine {
namespace {

// Rises from 0 to 1 over the first half of the step and falls back to 0 over the second.
float Peak(float elapsed, float duration) {
  // With a duration of 0.4 this gives about 0.71 at 0.1 and 1 at 0.2. Callers return once the
  // elapsed time reaches the duration, so a duration of 0 never divides here.
  return std::sin(std::numbers::pi_v<float> * elapsed / duration);
}

Color Mix(Color a, Color b, float weight) {
  return {a.r + (b.r - a.r) * weight, a.g + (b.g - a.g) * weight, a.b + (b.b - a.b) * weight,
          a.a + (b.a - a.a) * weight};
}

}  // namespace

ScalePunchStep::ScalePunchStep(Ref<GameObject> target, Vec3 punch, float duration)
    : target_(std::move(target)), punch_(punch), duration_(duration) {}

void ScalePunchStep::Begin(FeedbackPlayer&) {
  elapsed_ = 0.0f;
  changed_ = false;
  if (GameObject* target = target_.get()) {
    // Play stops a running step before it restarts the sequence, so this reads the restored scale,
    // not a half-punched one.
    original_ = target->transform().localScale();
    changed_ = true;
  }
}

bool ScalePunchStep::Advance(FeedbackPlayer&, float seconds) {
  GameObject* target = target_.get();
  if (target == nullptr || !changed_) return true;
  elapsed_ += seconds;
  if (elapsed_ >= duration_) {
    Restore();
    return true;
  }
  target->transform().SetLocalScale(original_ + punch_ * Peak(elapsed_, duration_));
  return false;
}

void ScalePunchStep::Stop(FeedbackPlayer&) {
  Restore();
}

void ScalePunchStep::Restore() {
  if (changed_ && target_) target_->transform().SetLocalScale(original_);
  // Cleared so that a further Restore cannot write an old scale over a newer one.
  changed_ = false;
}

ColorFlashStep::ColorFlashStep(Ref<Component> target, Color flash, float duration)
    : target_(std::move(target)), flash_(flash), duration_(duration) {
  // The parameter has been moved from, so the check reads the member. Once that is reset, Advance
  // finishes at once.
  if (target_ && Target() == nullptr) {
    Log::Error("ColorFlashStep: the target on \"{}\" has no colour to flash", target_->gameObject().name());
    target_.reset();
  }
}

Tintable* ColorFlashStep::Target() const {
  return dynamic_cast<Tintable*>(target_.get());
}

void ColorFlashStep::Begin(FeedbackPlayer&) {
  elapsed_ = 0.0f;
  changed_ = false;
  if (Tintable* target = Target()) {
    original_ = target->color();
    changed_ = true;
  }
}

bool ColorFlashStep::Advance(FeedbackPlayer&, float seconds) {
  Tintable* target = Target();
  if (target == nullptr || !changed_) return true;
  elapsed_ += seconds;
  if (elapsed_ >= duration_) {
    Restore();
    return true;
  }
  target->SetColor(Mix(original_, flash_, Peak(elapsed_, duration_)));
  return false;
}

void ColorFlashStep::Stop(FeedbackPlayer&) {
  Restore();
}

void ColorFlashStep::Restore() {
  if (Tintable* target = Target(); changed_ && target != nullptr) target->SetColor(original_);
  changed_ = false;
}

// The player moves on in the same update, handing the next step 0 seconds.
bool SetActiveStep::Advance(FeedbackPlayer&, float) {
  SetActive(target_, active_);
  return true;
}

}  // namespace engine
