#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/ContentFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// One frame of a busy battle as the headless backend sees it: every sprite is projected,
// culled and sent and every label laid out and drawn, so the figure is the engine's own cost per
// frame without a GPU.
void BM_RenderFrame2000SpritesAnd200Labels(benchmark::State& state) {
  engine::World world;
  engine::Renderer& renderer = world.AddSubsystem<engine::Renderer>(
      std::make_unique<engine::HeadlessRenderBackend>(engine::PixelSize{1080, 1920}));
  engine::BuildSpriteAtlas(renderer, engine::ContentRoot() / "sprites.json");
  engine::Scene& scene = world.scenes().CreateScene("Bench");
  scene.CreateObject("Main Camera").AddComponent<engine::Camera>().orthographicSize = 9.6f;

  // A grid of cells, drones and shots filling the view (about 10 x 19 units).
  constexpr std::array<const char*, 6> kSprites{"rounded_cell", "glyph_laser", "drone_fighter",
                                                "circle",       "triangle",    "spark"};
  constexpr int kSpriteCount = 2000;
  for (int i = 0; i < kSpriteCount; ++i) {
    engine::GameObject& object = scene.CreateObject("sprite");
    const auto column = static_cast<float>(i % 40);
    const auto row = static_cast<float>(i / 40);
    object.transform().SetPosition({-5.0f + column * 0.25f, -9.0f + row * 0.36f, 0.0f});
    object.transform().SetRotation(static_cast<float>(i % 360));
    auto& sprite = object.AddComponent<engine::SpriteRenderer>(
        kSprites[static_cast<std::size_t>(i) % kSprites.size()], engine::Color::FromHex(0x40A0FF), i % 4);
    sprite.SetSize({0.3f, 0.3f});
  }

  // 200 labels over the sprites, a fifth of them changing every frame (counters, timers).
  constexpr int kLabelCount = 200;
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  std::vector<engine::ui::Text*> changing;
  for (int i = 0; i < kLabelCount; ++i) {
    engine::GameObject& object = canvas.CreateChild("label");
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchor({0.0f, 0.0f});
    rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = {static_cast<float>(i % 8) * 135.0f, static_cast<float>(i / 8) * 76.0f};
    rect.sizeDelta = {130.0f, 70.0f};
    auto& text = object.AddComponent<engine::ui::Text>();
    text.fontSize = 28.0f;
    text.text = fmt::format("<sprite=0> {}", 100 + i);
    if (i % 5 == 0) changing.push_back(&text);
  }

  world.Step(1.0f / 60.0f);  // runs the Start pass and draws every label once
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (engine::ui::Text* text : changing) text->text = std::to_string(frame % 1000);
    world.Step(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * kSpriteCount);
}
BENCHMARK(BM_RenderFrame2000SpritesAnd200Labels)->Unit(benchmark::kMicrosecond);

}  // namespace
