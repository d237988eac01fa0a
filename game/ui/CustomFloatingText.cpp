/*
 * Runs one pooled floating text from its placement to its return. Init notes the world position,
 * sets message and colour and schedules the animation; LateUpdate projects the noted position to
 * the canvas, and the animation's end returns the object to the pool. The object must stand at its
 * world position before Init is called. Disabling clears the label for the next use.
 */
#include "game/ui/CustomFloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace Kelvora {
namespace {

constexpr float kMinFeedbackDelay = 0.1f;
constexpr float kMaxFeedbackDelay = 0.3f;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void PutLabelAtRest(engine::ui::Text& label) {
  if (auto* rect = label.GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition = {};
  label.transform().SetLocalPosition({});
}

}  // namespace

void CustomFloatingText::Awake() {
  if (feedback) {
    // Authored on the sequence itself, so clearing code listeners never removes it.
    animationCompleted_ = feedback->onComplete().ConnectPersistent(
        [this] { engine::ObjectPool::Of(world()).Return(gameObject()); });
  }
}

void CustomFloatingText::Init(const std::string& message, engine::Color color) {
  const float delay = engine::Random::Shared().Range(kMinFeedbackDelay, kMaxFeedbackDelay);
  Invoke("PlayFeedback", delay, [this] { PlayFeedback(); });
  // Must be read before FollowWorldPosition, which moves this same object to canvas coordinates;
  // read later, it would give a canvas position.
  worldPosition_ = transform().position();
  FollowWorldPosition();
  if (!text) return;
  text->text = message;
  text->SetColor(color);
}

void CustomFloatingText::PlayFeedback() {
  if (feedback) feedback->Play();
}

void CustomFloatingText::ResetText() {
  if (!text) return;
  PutLabelAtRest(*text);
  text->text.clear();
  text->SetColor(kWhite);
}

void CustomFloatingText::OnEnable() {
  if (text) PutLabelAtRest(*text);
}

void CustomFloatingText::OnDisable() {
  ResetText();
}

void CustomFloatingText::LateUpdate() {
  FollowWorldPosition();
}

void CustomFloatingText::FollowWorldPosition() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  const engine::Camera* camera = engine::Camera::main(world());
  const engine::Renderer* renderer = world().GetSubsystem<engine::Renderer>();
  // With no camera or renderer the text keeps its last position.
  if (rect == nullptr || camera == nullptr || renderer == nullptr) return;
  const engine::Vec2 screen = camera->WorldToScreenPoint(worldPosition_);
  // Screen coordinates become canvas units through the letterbox of the current output size, so a
  // resized window is followed on the next LateUpdate.
  const engine::CanvasMapping mapping = engine::ComputeLetterbox(renderer->backend().outputSize());
  rect->SetPosition({mapping.ToCanvasX(screen.x), mapping.ToCanvasY(screen.y)});
}

}  // namespace Kelvora
