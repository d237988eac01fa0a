/*
 * Builds the default banner's prefab in code from an AnnouncementStyle. The builder lays out the
 * band, its edge lines and the labels, then adds one transition for showing and one for hiding.
 * Each transition is wrapped in a feedback player, and the view is given references to the players
 * and labels so that it can fill and play them.
 */
#include "game/match/AnnouncementTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/tween/UiTransition.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kCanvasWidth = 1080.0f;
constexpr float kEdgeHeight = 6.0f;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Wraps a transition in a feedback player on a child object of its own, since AnnouncementView
// plays feedback sequences and not transitions.
engine::FeedbackPlayer& AddSequence(engine::GameObject& root, const char* name,
                                    engine::UiTransition& transition) {
  auto& player = root.CreateChild(name).AddComponent<engine::FeedbackPlayer>();
  player.AddStep<engine::TransitionStep>(engine::Ref<engine::UiTransition>(transition));
  return player;
}

}  // namespace

std::shared_ptr<const engine::Prefab<AnnouncementView>> MakeAnnouncementTemplate(AnnouncementStyle style) {
  namespace ui = Kelvora::Ui;
  // The style is captured by value, so the builder does not depend on the caller's copy when it
  // runs.
  return std::make_shared<engine::Prefab<AnnouncementView>>(
      "Announcement", [style](engine::GameObject& root) -> AnnouncementView& {
        auto& rootRect = root.AddComponent<engine::ui::RectTransform>();
        rootRect.SetAnchor({0.5f, 0.5f});
        rootRect.sizeDelta = {kCanvasWidth, style.height};

        auto& band = ui::AddStretched(root, "Band").gameObject().AddComponent<engine::ui::Image>();
        band.SetColor(style.band);
        // Nothing in the band takes raycasts, so a banner does not catch the pointer over what
        // lies beneath it.
        band.raycastTarget = false;
        // Tops of the two edge lines: with a height of 380 they are 0 and 374, so the lower line
        // ends flush with the band.
        for (const float top : {0.0f, style.height - kEdgeHeight}) {
          auto& edge = ui::AddElement(root, "Edge", {0.0f, top, kCanvasWidth, kEdgeHeight})
                           .gameObject()
                           .AddComponent<engine::ui::Image>();
          edge.SetColor(style.edge);
          edge.raycastTarget = false;
        }

        const float headerHeight = style.withHeader ? style.height * 0.58f : 0.0f;
        engine::ui::Text* header = nullptr;
        if (style.withHeader) {
          header = &ui::AddLabel(
              ui::AddElement(root, "Header", {0.0f, style.height * 0.06f, kCanvasWidth, headerHeight}), "",
              style.headerSize, kWhite, /*bold=*/true);
        }
        // With a header, the fractions 0.06 + 0.58 + 0.3 leave 0.06 free at the bottom. At a
        // height of 380 the header starts at 22.8, and the message runs from 243.2 to 357.2.
        const engine::CanvasRect messageRect =
            style.withHeader ? engine::CanvasRect{0.0f, style.height * 0.06f + headerHeight, kCanvasWidth,
                                                  style.height * 0.3f}
                             : engine::CanvasRect{0.0f, 0.0f, kCanvasWidth, style.height};
        engine::ui::Text& message =
            ui::AddLabel(ui::AddElement(root, "Message", messageRect), "", style.messageSize, kWhite);

        auto& showTransition = root.AddComponent<engine::UiTransition>();
        showTransition.steps.push_back(
            engine::UiTransitionStep::Move({0.0f, style.slide, 0.0f}, {}, style.showDuration));
        showTransition.steps.push_back(engine::UiTransitionStep::Fade(0.0f, 1.0f, style.showDuration));
        auto& hideTransition = root.AddComponent<engine::UiTransition>();
        hideTransition.steps.push_back(
            engine::UiTransitionStep::Fade(1.0f, 0.0f, style.hideDuration, 0.0f, engine::Ease::InQuad));

        auto& view = root.AddComponent<AnnouncementView>();
        // Stays null for a style without a header; the view skips a missing label when it fills in
        // the texts.
        view.text_header = header;
        view.text_message = &message;
        view.feedback_show = &AddSequence(root, "Show", showTransition);
        view.feedback_hide = &AddSequence(root, "Hide", hideTransition);
        return view;
      });
}
