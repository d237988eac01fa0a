#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/Color.h"
#include "engine/ui/Text.h"

namespace Kelvora {

// A pooled text that pops up at a world position: it shows at once in its colour, starts its
// animation 0.1 to 0.3 seconds later and goes back to the pool when the animation ends. The
// object lies on the floating-text canvas and follows the camera projection of the world
// position it was taken at.
class CustomFloatingText : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::FeedbackPlayer> feedback;

  void Init(const std::string& message, engine::Color color);
  void PlayFeedback();
  // Back to an empty white label at its resting place; also runs when the text is disabled.
  void ResetText();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void FollowWorldPosition();

  engine::Vec3 worldPosition_{};
  engine::Connection animationCompleted_;
};

}  // namespace Kelvora
