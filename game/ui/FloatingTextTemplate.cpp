/*
 * Builds the prefab that floating texts are copied from. The root carries the CustomFloatingText
 * and the feedback, and its Label child carries the text and the motion. The split matters: the
 * root's position is rewritten in LateUpdate, so a rise played on the root would be lost.
 */
#include "game/ui/FloatingTextTemplate.h"

#include "engine/feedback/FeedbackSteps.h"
#include "engine/tween/UiTransition.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Kelvora {

std::shared_ptr<const engine::Prefab<CustomFloatingText>> MakeFloatingTextTemplate(FloatingTextStyle style) {
  // The style is captured by value because the builder outlives this call.
  return std::make_shared<engine::Prefab<
      CustomFloatingText>>("FloatingText", [style](engine::GameObject& root) -> CustomFloatingText& {
    auto& rootRect = root.AddComponent<engine::ui::RectTransform>();
    rootRect.SetAnchor({0.0f, 0.0f});
    rootRect.sizeDelta = {style.width, style.height};

    engine::GameObject& labelObject = root.CreateChild("Label");
    auto& labelRect = labelObject.AddComponent<engine::ui::RectTransform>();
    labelRect.Stretch();
    auto& label = labelObject.AddComponent<engine::ui::Text>();
    label.fontSize = style.fontSize;
    label.bold = true;
    label.wordWrap = false;
    label.raycastTarget = false;
    label.horizontalAlignment = engine::ui::HorizontalAlignment::Center;
    label.verticalAlignment = engine::ui::VerticalAlignment::Middle;

    auto& rise = labelObject.AddComponent<engine::UiTransition>();
    // Canvas y grows downwards, so the default rise of 110 moves the label to y = -110.
    rise.steps.push_back(engine::UiTransitionStep::Move({}, {0.0f, -style.rise, 0.0f}, style.riseDuration));
    // The quadratic ease-in fades slowly at first: halfway through, 0.5 * 0.5 = 0.25 of the fade
    // is done and the opacity is still 0.75.
    rise.steps.push_back(
        engine::UiTransitionStep::Fade(1.0f, 0.0f, style.riseDuration, 0.0f, engine::Ease::InQuad));

    auto& feedback = root.AddComponent<engine::FeedbackPlayer>();
    feedback.AddStep<engine::ScalePunchStep>(engine::Ref<engine::GameObject>(labelObject),
                                             engine::Vec3{style.punch, style.punch, 0.0f},
                                             style.punchDuration);
    feedback.AddStep<engine::TransitionStep>(engine::Ref<engine::UiTransition>(rise));

    auto& floating = root.AddComponent<CustomFloatingText>();
    floating.text = &label;
    floating.feedback = &feedback;
    return floating;
  });
}

}  // namespace Kelvora
