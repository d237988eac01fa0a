/*
 * Builds a round marker in code. The returned prefab holds a builder with its own copy of the
 * style, so it can run after the caller's style is gone. Running it dresses the root, adds a child
 * image, and wires that image and the feedback player into the marker it returns.
 */
#include "game/match/ScorepointTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr const char* kRoundedSquare = "rounded_cell";

}  // namespace

std::shared_ptr<const engine::Prefab<UI_Scorepoint>> MakeScorepointTemplate(ScorepointStyle style) {
  namespace ui = Kelvora::Ui;
  return std::make_shared<engine::Prefab<UI_Scorepoint>>(
      "Scorepoint", [style](engine::GameObject& root) -> UI_Scorepoint& {
        auto& rootRect = root.AddComponent<engine::ui::RectTransform>();
        rootRect.SetAnchor({0.5f, 0.5f});
        rootRect.sizeDelta = {style.size, style.size};

        auto& socket = root.AddComponent<engine::ui::Image>();
        socket.sprite = kRoundedSquare;
        socket.SetColor(style.socket);
        socket.raycastTarget = false;

        auto& fillerRect = ui::AddStretched(root, "Filler");
        // The inset is taken from both sides of each axis: by default 56 - 2 * 9 leaves a filler
        // 38 wide.
        fillerRect.Stretch(style.inset);
        auto& filler = fillerRect.gameObject().AddComponent<engine::ui::Image>();
        filler.sprite = kRoundedSquare;
        filler.SetColor(style.fill);
        filler.raycastTarget = false;

        auto& feedback = root.AddComponent<engine::FeedbackPlayer>();
        feedback.AddStep<engine::ScalePunchStep>(engine::Ref<engine::GameObject>(root),
                                                 engine::Vec3{style.punch, style.punch, 0.0f},
                                                 style.punchDuration);

        auto& marker = root.AddComponent<UI_Scorepoint>();
        // The filler is still shown at this point; UI_Scorepoint::Init hides it.
        marker.filler = &filler;
        marker.feedback_OnScore = &feedback;
        return marker;
      });
}
