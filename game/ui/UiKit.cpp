/*
 * Builds UI pieces in code: placed and stretched elements, labels, world canvases, sounds and
 * block buttons. The helpers hang children under a given parent or components on a given object.
 * AddBlockButton joins several of them: it places the button with AddElement, adds a shade strip
 * and a label as children, and ends with AddClickSound, which in turn uses AddSoundFeedback.
 */
#include "game/ui/UiKit.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/PlayClipStep.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonSound.h"

namespace Kelvora::Ui {

engine::ui::RectTransform& AddElement(engine::GameObject& parent, std::string name, engine::CanvasRect rect) {
  engine::GameObject& object = parent.CreateChild(std::move(name));
  auto& element = object.AddComponent<engine::ui::RectTransform>();
  element.SetAnchor({0.0f, 0.0f});
  // The rectangle is given by its top-left corner, the position by the centre: x 100 and width 200
  // put the centre at 100 + 100 = 200.
  element.anchoredPosition = {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
  element.sizeDelta = {rect.width, rect.height};
  return element;
}

engine::ui::RectTransform& AddStretched(engine::GameObject& parent, std::string name) {
  engine::GameObject& object = parent.CreateChild(std::move(name));
  auto& element = object.AddComponent<engine::ui::RectTransform>();
  // The size comes from the parent, so no rectangle is needed.
  element.Stretch();
  return element;
}

engine::ui::Text& AddLabel(engine::ui::RectTransform& element, std::string text, float size, Color color,
                           bool bold, engine::ui::HorizontalAlignment alignment) {
  auto& label = element.gameObject().AddComponent<engine::ui::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.bold = bold;
  label.SetColor(color);
  label.horizontalAlignment = alignment;
  label.verticalAlignment = engine::ui::VerticalAlignment::Middle;
  label.wordWrap = false;
  // A label lets presses through to what lies beneath it, such as a button's face.
  label.raycastTarget = false;
  return label;
}

engine::ui::Canvas& AddWorldCanvas(engine::GameObject& parent, std::string name, engine::Vec2 size,
                                   float unitsPerWorldUnit, int order) {
  auto& canvas = parent.CreateChild(std::move(name)).AddComponent<engine::ui::Canvas>();
  canvas.renderMode = engine::ui::CanvasRenderMode::World;
  canvas.worldSize = size;
  canvas.unitsPerWorldUnit = unitsPerWorldUnit;
  canvas.sortingOrder = order;
  return canvas;
}

engine::FeedbackPlayer& AddSoundFeedback(engine::GameObject& parent, std::string name,
                                         const std::string& clip, float volume) {
  engine::GameObject& object = parent.CreateChild(std::move(name));
  auto& source = object.AddComponent<engine::AudioSource>();
  source.volume = volume;
  // Without an audio system the source is given no clip, but the feedback is still built, so the
  // caller gets a valid reference either way.
  if (const auto* audio = parent.world().GetSubsystem<engine::AudioSystem>())
    source.clip = audio->clips().Find(clip);
  auto& feedback = object.AddComponent<engine::FeedbackPlayer>();
  feedback.AddStep<engine::PlayClipStep>(engine::Ref<engine::AudioSource>(&source));
  return feedback;
}

void AddClickSound(engine::ui::Button& button) {
  engine::FeedbackPlayer& sound =
      AddSoundFeedback(button.gameObject(), "Click Sound", kClickClip, kClickVolume);
  // The two references are set after the component is added; this works because ButtonSound waits
  // for Start before it connects.
  auto& player = button.gameObject().AddComponent<ButtonSound>();
  player.button = &button;
  player.sound = &sound;
}

engine::ui::Button& AddBlockButton(engine::GameObject& parent, std::string name, engine::CanvasRect rect,
                                   std::string label, const BlockButtonStyle& style) {
  engine::ui::RectTransform& element = AddElement(parent, std::move(name), rect);
  engine::GameObject& object = element.gameObject();
  auto& face = object.AddComponent<engine::ui::Image>();
  face.SetColor(style.face);
  auto& button = object.AddComponent<engine::ui::Button>();

  // Child rectangles count from the button's top-left corner. With height 100 and shadeHeight 12
  // the strip starts at y = 88 and the label gets the 88 units above it; shadeHeight must not
  // exceed the height, or the label's height turns negative.
  engine::ui::RectTransform& shade =
      AddElement(object, "Shade", {0.0f, rect.height - style.shadeHeight, rect.width, style.shadeHeight});
  auto& strip = shade.gameObject().AddComponent<engine::ui::Image>();
  strip.SetColor(style.shade);
  // Leaves the face as the one image of the button that takes presses.
  strip.raycastTarget = false;

  // Centred on the face above the strip.
  engine::ui::RectTransform& text =
      AddElement(object, "Label", {0.0f, 0.0f, rect.width, rect.height - style.shadeHeight});
  AddLabel(text, std::move(label), style.labelSize, style.label, true);
  AddClickSound(button);
  return button;
}

}  // namespace Kelvora::Ui
