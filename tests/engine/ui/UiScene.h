#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/input/Touch.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/support/TestWorld.h"

namespace engine {
// Readable failures for rectangle comparisons.
inline void PrintTo(const CanvasRect& rect, std::ostream* out) {
  *out << "{" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << "}";
}
}  // namespace engine

namespace kelvora_test {

// A world set up for interface tests: a renderer whose output is the canvas at its own size (one
// canvas unit is one pixel) and records what it draws, touch input, the raycaster, and one canvas.
struct UiScene {
  explicit UiScene(engine::PixelSize output = {1080, 1920}) : input(test.world()) {
    auto owned = std::make_unique<engine::HeadlessRenderBackend>(output);
    owned->SetRecording(true);
    backend = owned.get();
    engine::World& world = test.world();
    renderer = &world.AddSubsystem<engine::Renderer>(std::move(owned));
    touch = world.GetSubsystem<engine::Touch>();
    raycaster = &world.AddSubsystem<engine::UiRaycaster>();
    root = &test.CreateObject("Canvas");
    canvas = &root->AddComponent<engine::ui::Canvas>();
  }

  // A child of `parent` at a fixed rectangle of the parent's, given from its top left corner.
  static engine::ui::RectTransform& Element(engine::GameObject& parent, std::string name,
                                            engine::CanvasRect rect) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    auto& element = object.AddComponent<engine::ui::RectTransform>();
    element.SetAnchor({0.0f, 0.0f});
    element.pivot = {0.0f, 0.0f};
    element.anchoredPosition = {rect.x, rect.y};
    element.sizeDelta = {rect.width, rect.height};
    return element;
  }
  engine::ui::RectTransform& Element(std::string name, engine::CanvasRect rect) {
    return Element(*root, std::move(name), rect);
  }

  // Fills drawn in the last frame after the canvas background.
  std::vector<engine::HeadlessRenderBackend::Fill> Fills() const {
    const auto& fills = backend->lastFrameFills();
    return {fills.begin() + (fills.empty() ? 0 : 1), fills.end()};
  }

  TestWorld test;
  engine::InputScript input;  // adds the touch input
  engine::HeadlessRenderBackend* backend = nullptr;
  engine::Renderer* renderer = nullptr;
  engine::Touch* touch = nullptr;
  engine::UiRaycaster* raycaster = nullptr;
  engine::GameObject* root = nullptr;
  engine::ui::Canvas* canvas = nullptr;
};

}  // namespace kelvora_test
