#pragma once

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/Color.h"

namespace engine {

class Tintable;

// Steps that change something run on the player's clock. A step whose target has gone finishes
// at once; a step stopped half-way puts back what it changed.

// Grows the target's local scale by `punch` and back, ending exactly at the scale it started from.
class ScalePunchStep final : public FeedbackStep {
 public:
  ScalePunchStep(Ref<GameObject> target, Vec3 punch, float duration);
  ScalePunchStep(Transform& target, Vec3 punch, float duration)
      : ScalePunchStep(Ref<GameObject>(target.gameObject()), punch, duration) {}

  void Begin(FeedbackPlayer& player) override;
  bool Advance(FeedbackPlayer& player, float seconds) override;
  void Stop(FeedbackPlayer& player) override;

 private:
  void Restore();

  Ref<GameObject> target_;
  Vec3 punch_;
  float duration_;
  float elapsed_ = 0.0f;
  Vec3 original_{1.0f, 1.0f, 1.0f};
  bool changed_ = false;
};

// Turns the target's colour to `flash` and back, ending exactly at the colour it started from.
// The target is a component that can be tinted (a sprite, an interface graphic).
class ColorFlashStep final : public FeedbackStep {
 public:
  ColorFlashStep(Ref<Component> target, Color flash, float duration);

  void Begin(FeedbackPlayer& player) override;
  bool Advance(FeedbackPlayer& player, float seconds) override;
  void Stop(FeedbackPlayer& player) override;

 private:
  Tintable* Target() const;
  void Restore();

  Ref<Component> target_;
  Color flash_;
  float duration_;
  float elapsed_ = 0.0f;
  Color original_;
  bool changed_ = false;
};

// Shows or hides an object and finishes at once.
class SetActiveStep final : public FeedbackStep {
 public:
  SetActiveStep(Ref<GameObject> target, bool active) : target_(std::move(target)), active_(active) {}
  bool Advance(FeedbackPlayer& player, float seconds) override;

 private:
  Ref<GameObject> target_;
  bool active_;
};

// A vibration on devices that have one; desktops have none, so it finishes at once.
class HapticStep final : public FeedbackStep {
 public:
  // Whether the player allows vibrations (a stored setting); a device's vibration obeys it.
  static inline bool enabled = true;

  bool Advance(FeedbackPlayer&, float) override { return true; }
};

}  // namespace engine
