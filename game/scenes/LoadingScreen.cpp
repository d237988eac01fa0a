/*
 * Builds the cover shown during boot and scene changes, and wires the two sequences that bring it
 * in and take it away. BuildLoadingScreen makes a canvas with the manager on it, hangs backdrop,
 * title, caption and bar under a single cover object, then gives the manager a closing and an
 * opening FeedbackPlayer. Each player runs a UiTransition on the cover, with action steps that
 * call back into the manager. Both sequences share the cover and the title's scale, so one starts
 * from the state the other leaves out of sight.
 */
#include "game/scenes/LoadingScreen.h"

#include <array>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/CanvasMapping.h"
#include "engine/tween/UiTransition.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scenes/TitleCard.h"
#include "game/shell/LoadingSceneUIManager.h"
#include "game/ui/UiKit.h"

namespace Kelvora::Shell {

using namespace Ui;
namespace {

using engine::Ref;
using engine::UiTransitionStep;
using Pelliq::LoadingSceneUIManager;

// The bar near the bottom of the cover, and its caption above it.
constexpr float kBarWidth = 560.0f;
constexpr float kBarHeight = 12.0f;
constexpr float kBarTop = 1690.0f;
constexpr float kCaptionHeight = 60.0f;
constexpr float kCaptionGap = 24.0f;
constexpr float kCaptionSize = 36.0f;

// Closing: the cover fades in while the title settles from a little smaller.
constexpr float kCloseSeconds = 0.35f;
constexpr float kCloseTitleFrom = 0.94f;
// Opening: the cover fades out while the title drifts a little larger.
constexpr float kOpenSeconds = 0.3f;
constexpr float kOpenTitleTo = 1.05f;

// Scales the title uniformly along the transition.
UiTransitionStep TitleScale(Ref<engine::ui::RectTransform> title, float from, float to, float seconds) {
  // The outer function is a factory that returns the setter for each progress value t. Its object
  // argument is ignored, because the transition's target is the cover while the scale belongs to
  // the title. From 0.94 to 1.0, t = 0.5 gives 0.97.
  return UiTransitionStep::Custom(
      [title, from, to](engine::GameObject&) -> std::function<void(float)> {
        return [title, from, to](float t) {
          if (!title) return;
          const float scale = from + (to - from) * t;
          title->transform().SetLocalScale({scale, scale, 1.0f});
        };
      },
      seconds);
}

engine::UiTransition& AddTransition(engine::GameObject& object, engine::GameObject& cover) {
  auto& transition = object.AddComponent<engine::UiTransition>();
  transition.SetTarget(Ref<engine::GameObject>(cover));
  // A paused game must not hold up a scene change.
  transition.useUnscaledTime = true;
  return transition;
}

engine::FeedbackPlayer& AddSequence(engine::GameObject& object) {
  auto& player = object.AddComponent<engine::FeedbackPlayer>();
  // The player needs the same clock as its transition, or a pause would hold up the sequence
  // around a fade that itself keeps running.
  player.useUnscaledTime = true;
  return player;
}

engine::ui::Slider& BuildBar(engine::GameObject& cover) {
  // Centred: (1080 - 560) / 2 = 260. BuildLoadingScreen works out the same value for the caption,
  // so change both together.
  const float left = (engine::kCanvasWidth - kBarWidth) / 2.0f;
  engine::ui::RectTransform& track = AddElement(cover, "Loading Bar", {left, kBarTop, kBarWidth, kBarHeight});
  track.gameObject().AddComponent<engine::ui::Image>().SetColor(kBarTrack);
  auto& slider = track.gameObject().AddComponent<engine::ui::Slider>();

  engine::ui::RectTransform& fill = AddStretched(track.gameObject(), "Fill");
  // With the pivot on the left edge, the fill grows rightwards when its width or scale changes.
  fill.pivot = {0.0f, 0.5f};
  auto& fillImage = fill.gameObject().AddComponent<engine::ui::Image>();
  fillImage.SetColor(kTeal);
  fillImage.raycastTarget = false;

  slider.fillRect = &fill;
  slider.SetRange(0.0f, 1.0f);
  slider.SetValueWithoutNotify(0.0f);
  // It shows progress; nobody drags it.
  slider.SetInteractable(false);
  return slider;
}

}  // namespace

LoadingScreen BuildLoadingScreen(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("Loading Screen");

  engine::GameObject& canvasObject = root.CreateChild("Loading Canvas");
  canvasObject.AddComponent<engine::ui::Canvas>().sortingOrder = kLoadingScreenOrder;
  auto& manager = canvasObject.AddComponent<LoadingSceneUIManager>();

  engine::GameObject& cover = AddStretched(canvasObject, "Cover").gameObject();
  const float left = (engine::kCanvasWidth - kBarWidth) / 2.0f;
  const engine::CanvasRect captionRect{left, kBarTop - kCaptionGap - kCaptionHeight, kBarWidth,
                                       kCaptionHeight};
  // One area covers caption and bar: the caption starts at 1690 - 24 - 60 = 1606 and the bar ends
  // at 1702, so it is 96 high.
  const engine::CanvasRect barArea{left, captionRect.y, kBarWidth, kBarTop + kBarHeight - captionRect.y};
  const std::array clearings{EmblemBounds(), WordmarkBounds(), barArea};
  BuildBackdrop(cover, clearings);
  engine::ui::RectTransform& title = BuildTitleArt(cover);

  engine::ui::RectTransform& caption = AddElement(cover, "Indeterminate Loader", captionRect);
  AddLabel(caption, "LOADING", kCaptionSize, kMuted, true);
  engine::ui::Slider& bar = BuildBar(cover);

  manager.progressSlider = &bar;
  manager.titleImage = &title;
  // The steps outlive this function, so they capture Refs and test them before use instead of
  // holding references to locals.
  const Ref<LoadingSceneUIManager> screen(manager);
  const Ref<engine::ui::RectTransform> titleRef(title);

  // The sequences live beside the canvas, not on it: opening ends by hiding the canvas.
  engine::GameObject& closing = root.CreateChild("Close UI Feedback");
  engine::UiTransition& fadeIn = AddTransition(closing, cover);
  fadeIn.steps = {UiTransitionStep::Fade(0.0f, 1.0f, kCloseSeconds),
                  TitleScale(titleRef, kCloseTitleFrom, 1.0f, kCloseSeconds)};
  engine::FeedbackPlayer& close = AddSequence(closing);
  // The UI comes back before the fade, since opening ended by hiding the canvas and a fade on a
  // hidden canvas would not be seen.
  close.AddStep<engine::ActionStep>([screen] {
    if (screen) screen->ReEnableUI();
  });
  // The bar is emptied before it is shown, so the last load's progress does not flash up as the
  // cover fades in.
  close.AddStep<engine::ActionStep>([screen] {
    if (!screen || !screen->progressSlider) return;
    screen->UpdateProgress(0.0f);
    screen->progressSlider->gameObject().SetActive(true);
  });
  close.AddStep<engine::TransitionStep>(Ref<engine::UiTransition>(fadeIn));

  engine::GameObject& opening = root.CreateChild("Open UI Feedback");
  engine::UiTransition& fadeOut = AddTransition(opening, cover);
  fadeOut.steps = {UiTransitionStep::Fade(1.0f, 0.0f, kOpenSeconds),
                   TitleScale(titleRef, 1.0f, kOpenTitleTo, kOpenSeconds)};
  engine::FeedbackPlayer& open = AddSequence(opening);
  open.AddStep<engine::TransitionStep>(Ref<engine::UiTransition>(fadeOut));
  // Added after the transition because it ends with the canvas hidden; placed earlier it would cut
  // the fade short.
  open.AddStep<engine::ActionStep>([screen] {
    if (screen) screen->OnFeedbackComplete();
  });

  manager.closeUIFeedback = &close;
  manager.openUIFeedback = &open;
  return {&manager, &caption.gameObject()};
}

}  // namespace Kelvora::Shell
